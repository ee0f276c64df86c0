// SPDX-License-Identifier: MIT
#pragma once

#include "controls/font_height.h"
#include "controls/look.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>

namespace vcl {

// How an old 3-D panel looks: outer bevel, border, inner bevel, then a face in its colour with a
// centred caption in the font colour.
struct PanelLook {
    Bevel bevel_outer = bvRaised;
    Bevel bevel_inner = bvNone;
    int bevel_width = 1;
    int border_width = 0;
    Color color = clBtnFace;
    Color font_color = clWindowText;

    void paint(QWidget& widget, const QString& caption) const;
};

// The look's properties, shared by the plain panel and the panel button; a change repaints.
template <typename Panel> class PanelLookProperties : public FontHeight<Panel> {
public:
    const PanelLook& look() const { return look_; }
    Bevel bevelOuter() const { return look_.bevel_outer; }
    void setBevelOuter(Bevel bevel) { change(&PanelLook::bevel_outer, bevel); }
    Bevel bevelInner() const { return look_.bevel_inner; }
    void setBevelInner(Bevel bevel) { change(&PanelLook::bevel_inner, bevel); }
    int borderWidth() const { return look_.border_width; }
    void setBorderWidth(int width) { change(&PanelLook::border_width, width); }
    Color color() const { return look_.color; }
    void setColor(Color color) { change(&PanelLook::color, color); }
    Color fontColor() const { return look_.font_color; }
    void setFontColor(Color color) { change(&PanelLook::font_color, color); }

private:
    template <typename T> void change(T PanelLook::*field, T value)
    {
        look_.*field = value;
        static_cast<Panel&>(*this).update();
    }

    PanelLook look_;
};

} // namespace vcl

// A plain panel: the face and bevels, and a caption that screen readers also hear, in the role
// the description gives it (a pane, or the status bar).
class BevelPanel : public QWidget, public vcl::PanelLookProperties<BevelPanel> {
    Q_OBJECT
    Q_PROPERTY(QAccessible::Role accessibleRole READ accessibleRole WRITE setAccessibleRole)
    Q_PROPERTY(vcl::Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(vcl::Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(vcl::Color color READ color WRITE setColor)
    Q_PROPERTY(vcl::Color fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    explicit BevelPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QAccessible::Role accessibleRole() const { return role_; }
    void setAccessibleRole(QAccessible::Role role) { role_ = role; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    QAccessible::Role role_ = QAccessible::Pane;
};

// A panel that is a button: it takes no keyboard focus and keeps the panel's look; its colours
// change only through its handlers. mouseDown and mouseUp come for any mouse button, clicked
// for a left press released inside, before that mouseUp. A press lost to a menu or a modal
// window ends with mouseUp and no click. A press from the keyboard or a screen reader goes
// through press(): mouseDown, clicked and mouseUp, as a mouse click would.
class PanelButton : public QAbstractButton, public vcl::PanelLookProperties<PanelButton> {
    Q_OBJECT
    Q_PROPERTY(vcl::Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(vcl::Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(vcl::Color color READ color WRITE setColor)
    Q_PROPERTY(vcl::Color fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    explicit PanelButton(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    void press();

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
