// SPDX-License-Identifier: MIT
#include "controls/label.h"

Label::Label(QWidget* parent)
    : QLabel(parent)
    , colors_(new SchemeColors(this, [this](QPalette& pal) { makeColors(pal); }))
{
    colors_->apply();
}

void Label::setColor(vcl::Color color)
{
    color_ = color;
    colors_->apply();
}

void Label::setFontColor(vcl::Color color)
{
    font_color_ = color;
    colors_->apply();
}

void Label::makeColors(QPalette& pal)
{
    const QColor face = color_ ? vcl::resolve(*color_, pal) : pal.color(QPalette::Window);
    pal.setColor(QPalette::WindowText, ink(font_color_, face, pal, QPalette::WindowText));
    if (color_)
        pal.setColor(QPalette::Window, face);
    setAutoFillBackground(bool(color_));
}
