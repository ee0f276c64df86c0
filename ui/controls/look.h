// SPDX-License-Identifier: MIT
#pragma once

// The descriptions' typed colours and bevels, and how a colour meets the user's scheme. Both
// enumerations live in one header because Qt gives a namespace one meta-object.

#include <QColor>
#include <QObject>
#include <QPalette>

#include <functional>

class QWidget;

namespace vcl {
Q_NAMESPACE

// The system colours follow the palette, so they change with the user's colour scheme; the
// others are fixed RGB values. A name that is not here fails to compile where uic uses it.
enum Color {
    clBtnFace,
    clHighlight,
    clHighlightText,
    clWindowText,
    clBlack, // RGB(0, 0, 0)
    clWhite, // RGB(255, 255, 255)
    clGreen, // RGB(0, 128, 0)
    clOrange, // RGB(255, 128, 0)
    clLightYellow, // RGB(255, 255, 128)
};
Q_ENUM_NS(Color)

enum Bevel { bvNone, bvLowered, bvRaised };
Q_ENUM_NS(Bevel)

QColor resolve(Color color, const QPalette& palette);

} // namespace vcl

// WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b);

// The colour to write `text` in on `face`. A fixed text colour that would be hard to read on a
// face from the user's scheme (under 4.5:1) gives way to the scheme's own text colour `role`.
QColor ink(vcl::Color text, const QColor& face, const QPalette& palette, QPalette::ColorRole role);

// Keeps a control's colours made from its parent's scheme: `make` sets them on a copy of the
// parent's palette, now and again whenever the scheme or the parent changes. The control's own
// palette holds the last colours made, so it cannot be the source.
class SchemeColors : public QObject {
public:
    SchemeColors(QWidget* control, std::function<void(QPalette&)> make);

    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    std::function<void(QPalette&)> make_;
    bool applying_ = false; // setting the palette sends a change of its own
};
