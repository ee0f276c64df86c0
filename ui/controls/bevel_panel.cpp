#include "bevel_panel.h"

#include "vcl.h"

#include <QMouseEvent>
#include <QPainter>

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setBevelOuter(Bevel bevel)
{
    bevel_outer_ = bevel;
    relayout();
}

void BevelPanel::setBevelInner(Bevel bevel)
{
    bevel_inner_ = bevel;
    relayout();
}

void BevelPanel::setBevelWidth(int width)
{
    bevel_width_ = width;
    relayout();
}

void BevelPanel::setBorderWidth(int width)
{
    border_width_ = width;
    relayout();
}

void BevelPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption.trimmed()); // also tells screen readers of the change
    update();
}

void BevelPanel::setColor(const QString& color)
{
    color_ = color;
    update();
}

void BevelPanel::setFontColor(const QString& color)
{
    font_color_ = color;
    update();
}

void BevelPanel::setFontHeight(int height)
{
    font_height_ = height;
    setFont(vcl::with_height(font(), height));
}

QRect BevelPanel::clientArea() const
{
    const int inset = (bevel_outer_ != None ? bevel_width_ : 0) + border_width_
        + (bevel_inner_ != None ? bevel_width_ : 0);
    return rect().adjusted(inset, inset, -inset, -inset);
}

void BevelPanel::relayout()
{
    vcl::align_children(this, clientArea());
    update();
}

void BevelPanel::resizeEvent(QResizeEvent*)
{
    vcl::align_children(this, clientArea());
}

void BevelPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

// Light on the top and left edges and shadow on the bottom and right for a raised bevel, the
// other way round for a lowered one; each ring shrinks the rectangle by one pixel.
static void frame3d(QPainter& painter, QRect& r, const QColor& top, const QColor& bottom, int width)
{
    for (int i = 0; i < width; ++i) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, top);
        painter.fillRect(r.left(), r.top(), 1, r.height(), top);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottom);
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottom);
        r.adjust(1, 1, -1, -1);
    }
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor face = vcl::color(color_, pal);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    QRect r = rect();
    const auto bevel = [&](Bevel b) {
        if (b != None)
            frame3d(painter, r, b == Raised ? light : shadow, b == Raised ? shadow : light,
                bevel_width_);
    };
    bevel(bevel_outer_);
    frame3d(painter, r, face, face, border_width_);
    bevel(bevel_inner_);
    painter.fillRect(r, face);
    if (!caption_.isEmpty()) {
        painter.setPen(vcl::color(font_color_, pal));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

void BevelPanel::mousePressEvent(QMouseEvent* event)
{
    left_pressed_ = event->button() == Qt::LeftButton;
    emit mouseDown(event->button());
}

void BevelPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && left_pressed_ && inside)
        emit click();
    if (event->button() == Qt::LeftButton)
        left_pressed_ = false;
    emit mouseUp(event->button());
}
