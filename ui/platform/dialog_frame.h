// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

class QWidget;

// A top-level window in a dialog frame: its size is fixed, so it is never maximised or made
// full screen, whoever asks (Qt's own title bar on Wayland offers a maximise button, and a
// compositor obeyed for a window that cannot grow ends the program); and each time it is shown
// on X11 it is centred on the screen by its whole frame, title bar included: at its first showing
// by its client area until the window manager has framed it, then by the frame with one move; at
// later showings by its frame as it was at the last one; without a window manager by its client
// area.
void keep_in_dialog_frame(QWidget* window);

// The point to show a menu at so that its corner lands on `at`, in global coordinates.
QPoint menu_point(QPoint at);
