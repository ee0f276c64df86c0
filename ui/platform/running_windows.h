// SPDX-License-Identifier: MIT
#pragma once

// Windows: while the program runs it holds a named mutex, by which its installer and
// uninstaller see that it is running (packaging/windows/cartivo.nsi) and wait for it to close,
// rather than replace or delete files it has loaded.
void tell_installer_running();
