// SPDX-License-Identifier: MIT
#include "platform/running_windows.h"

#include <windows.h>

void tell_installer_running()
{
    // The name is the installer's too; the handle stays open until the process ends, when
    // Windows closes it. Per session (Local\): another user's Cartivo uses other files.
    CreateMutexW(nullptr, FALSE, L"Local\\org.cartivo.Cartivo");
}
