#include "label.h"

#include "vcl.h"

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    applyColors();
}

void Label::setColor(const QString& color)
{
    color_ = color;
    applyColors();
}

void Label::setFontColor(const QString& color)
{
    font_color_ = color;
    applyColors();
}

void Label::setFontHeight(int height)
{
    font_height_ = height;
    setFont(vcl::with_height(font(), height));
}

void Label::applyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, vcl::color(font_color_, pal));
    if (!color_.isEmpty())
        pal.setColor(QPalette::Window, vcl::color(color_, pal));
    setAutoFillBackground(!color_.isEmpty());
    setPalette(pal);
}
