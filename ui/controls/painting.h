// SPDX-License-Identifier: MIT
#pragma once

#include "controls/look.h"

class QPainter;
class QRect;

namespace vcl {

// A 3-D bevel `width` rings deep: light on the top and left edges and shadow on the bottom and
// right when raised, the other way round when lowered. Each ring shrinks `rect` by one pixel.
void draw_bevel(QPainter& painter, QRect& rect, Bevel bevel, int width, const QPalette& palette);

} // namespace vcl

// The keyboard focus mark: a thin frame in the scheme's text colour, which stands out from any
// face of that scheme, unlike the style's faint tint; it stays inside `rect` at any scale.
void draw_focus_mark(QPainter& painter, const QRect& rect, const QPalette& palette);
