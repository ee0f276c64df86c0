// SPDX-License-Identifier: MIT
#pragma once

// What stays when the window has closed: the message last copied. On X11 the program that
// copied serves the clipboard itself, so the text would go with the program. Where a clipboard
// manager runs, the text is handed to it and the program ends as soon as the manager has it.
// Where none runs, or the manager does not take the text, the program stays, with no window and
// nothing to do but answer those who paste, until another program takes the clipboard or the
// session ends.
void keep_clipboard_until_taken();

// X11: from the start, which programs fetch each copy, since a clipboard manager that keeps a
// history has the text already when it is asked for it at the end.
void watch_clipboard();
