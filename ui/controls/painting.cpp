// SPDX-License-Identifier: MIT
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

// Filled edges, not a stroke: a pen is centred on its line, so at a scale above 1 half of it
// falls outside the rectangle, on pixels that a repaint of the rectangle alone leaves as they
// are (in the subject list, on the row above the highlight).
void draw_focus_mark(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::ButtonText);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, ink);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, ink);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), ink);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), ink);
}
