// SPDX-License-Identifier: MIT
#pragma once

class QDialog;

// On Wayland, a dialog minimised comes back at once, the same dialog in the same modal loop.
// Where the compositor draws no frames, Qt's own title bar offers a minimise button on every
// window, whatever its flags; xdg-shell has no request to undo a minimise, and weston 14 gives
// no way back to a minimised child window, so a modal dialog minimised there would leave the
// main window blocked for good.
void keep_dialog_in_view(QDialog* dialog);
