#pragma once

#include <QPoint>

class QWidget;

// A top-level window in a dialog frame: its size is fixed, so it is never maximised or made
// full screen, whoever asks (Qt's own title bar on Wayland offers a maximise button, and a
// compositor obeyed for a window that cannot grow ends the program); and each time it is shown
// it is centred on the screen by its whole frame, title bar included, where the window manager
// tells the frame's size.
void keep_in_dialog_frame(QWidget* window);

// The point to show a menu at so that its corner lands on `at`, in global coordinates.
QPoint menu_point(QPoint at);
