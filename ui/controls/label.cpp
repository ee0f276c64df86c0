#include "label.h"

#include <QEvent>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    applyColors();
}

void Label::setColor(vcl::Color color)
{
    color_ = color;
    applyColors();
}

void Label::setFontColor(vcl::Color color)
{
    font_color_ = color;
    applyColors();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        && !applying_colors_)
        applyColors();
}

// The scheme's colours come from the parent: this widget's own palette holds the last ones.
void Label::applyColors()
{
    applying_colors_ = true;
    QPalette pal = parentWidget() ? parentWidget()->palette() : QPalette();
    const QColor face = color_ ? vcl::resolve(*color_, pal) : pal.color(QPalette::Window);
    pal.setColor(QPalette::WindowText, vcl::ink(font_color_, face, pal, QPalette::WindowText));
    if (color_)
        pal.setColor(QPalette::Window, face);
    setAutoFillBackground(bool(color_));
    setPalette(pal);
    applying_colors_ = false;
}
