// SPDX-License-Identifier: MIT
#pragma once

#include "controls/font_height.h"
#include "controls/look.h"

#include <QLabel>

#include <optional>

// A caption on its parent's face (transparent) or on a face of its own colour; its colours
// follow a change of the colour scheme.
class Label : public QLabel, public vcl::FontHeight<Label> {
    Q_OBJECT
    Q_PROPERTY(vcl::Color color READ color WRITE setColor)
    Q_PROPERTY(vcl::Color fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    explicit Label(QWidget* parent = nullptr);

    vcl::Color color() const { return color_.value_or(vcl::clBtnFace); }
    void setColor(vcl::Color color);
    vcl::Color fontColor() const { return font_color_; }
    void setFontColor(vcl::Color color);

private:
    void makeColors(QPalette& pal);

    std::optional<vcl::Color> color_; // none: transparent
    vcl::Color font_color_ = vcl::clWindowText;
    SchemeColors* colors_;
};
