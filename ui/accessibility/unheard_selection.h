// SPDX-License-Identifier: MIT
#pragma once

class QTextEdit;

// Selects all of a text area without telling screen readers. A copy selects the whole message to
// show what it took; told of that, a screen reader reads the message again, with "selected",
// before the copy's own note. Neither the selection nor the caret's move to its end is told.
void select_all_unheard(QTextEdit& text);
