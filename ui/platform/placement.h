// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes at start: centred on the screen's available area, but never with its
// top-left corner outside it, so that a window larger than a small or scaled screen keeps its
// title bar and left-hand side in view and sticks out only to the right and below.
QPoint centred_top_left(QSize frame, QRect available);
