// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// X11, on every Qt 6 (measured on 6.4 and 6.8): what a window asks of the window manager beyond
// what Qt asks from its flags, and what stands in for a window manager where none runs.

// The window manager minimises `window` when the program asks (QWidget::showMinimized()),
// although its frame shows no minimise button.
void keep_minimise_allowed(QWidget* window);

// Without a window manager, `window` takes the keyboard as it shows and again as a modal window
// over it closes; after one has died, as a click in it.
void keep_keyboard_without_window_manager(QWidget* window);
