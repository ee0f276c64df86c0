#include "controls/painting.h"

#include <QPainter>

namespace vcl {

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

void draw_bevel(QPainter& painter, QRect& rect, Bevel bevel, int width, const QPalette& palette)
{
    if (bevel == bvNone)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    frame3d(painter, rect, bevel == bvRaised ? light : shadow, bevel == bvRaised ? shadow : light,
        width);
}

} // namespace vcl

void draw_focus_mark(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}
