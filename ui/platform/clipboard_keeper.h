#pragma once

// What stays when the window has closed: the message last copied. On X11 the program that
// copied serves the clipboard itself, so without a clipboard manager to hand the text to, the
// text would go with the program. The program then stays, with no window and nothing to do
// but answer those who paste, until another program takes the clipboard or the session ends.
// With a clipboard manager, Qt hands the text over as the program ends.
void keep_clipboard_until_taken();
