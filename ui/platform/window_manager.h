#pragma once

class QWidget;

// X11, on every Qt 6 (measured on 6.4 and 6.8): what a window asks of the window manager beyond
// what Qt asks from its flags.

// The window manager minimises `window` when the program asks (QWidget::showMinimized()),
// although its frame shows no minimise button.
void keep_minimise_allowed(QWidget* window);
