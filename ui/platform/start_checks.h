// SPDX-License-Identifier: MIT
#pragma once

// What the program checks in its environment before Qt starts, where Qt would otherwise hang or
// misbehave without a word; each finding gives one line on stderr, and the program goes on:
// - a scale factor (QT_SCALE_FACTOR) no screen can use (zero, negative, not a number, absurdly
//   large or small) is ignored, and the window opens at its own size;
// - a session bus that does not answer within a few seconds is left out, as Qt's accessibility
//   bridge would wait for it without limit before the window shows;
// - Wayland that libwayland cannot look for (no XDG_RUNTIME_DIR) is left out of the platforms Qt
//   tries, quietly;
// and two end it with status 1: fewer files allowed open than it needs, and Wayland asked for
// alone where it cannot be looked for.
void check_start_environment();

// Once Qt has started: whether the screen has colours enough to draw the window (15 bits or
// more); where it has not, one line says so, and the program is to end with status 1.
bool screen_has_colours();
