// SPDX-License-Identifier: MIT
#pragma once

#include "controls/font_height.h"
#include "controls/look.h"

#include <QTextEdit>

// A read-only text area that centres and wraps its text on a plain face, with an always-shown
// vertical scroll bar. Its selection shows only while it has the focus, and it drags no text:
// a press on the selection starts a new one. Its colours follow a change of the colour scheme.
class Memo : public QTextEdit, public vcl::FontHeight<Memo> {
    Q_OBJECT
    Q_PROPERTY(vcl::Color color READ color WRITE setColor)
    Q_PROPERTY(vcl::Color fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(Qt::Alignment alignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(QStringList lines READ lines WRITE setLines)

public:
    explicit Memo(QWidget* parent = nullptr);

    vcl::Color color() const { return color_; }
    void setColor(vcl::Color color);
    vcl::Color fontColor() const { return font_color_; }
    void setFontColor(vcl::Color color);
    // The whole text's alignment; QTextEdit's alignment() is the current paragraph's.
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);

    // The whole content as lines, and back.
    QStringList lines() const;
    void setLines(const QStringList& lines);

    // Replaces the whole content with plain text, in the text's alignment.
    void replaceText(const QString& text);
    QString text() const { return toPlainText(); }

    // Puts the selected text on the clipboard as plain text, and where there is one on the
    // selection that a middle click pastes; an empty selection leaves both as they were.
    void copyToClipboard();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void makeColors(QPalette& pal) const;

    vcl::Color color_ = vcl::clWhite;
    vcl::Color font_color_ = vcl::clWindowText;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    SchemeColors* colors_;
};
