// SPDX-License-Identifier: MIT
#include "platform/qt_messages.h"
#include "platform/start_checks.h"
#include "windows/application.h"
#include "windows/command_line.h"
#include "windows/startup.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "platform/clipboard_keeper.h"
#include "platform/end_signals.h"
#endif
#ifdef Q_OS_WIN
#include "platform/running_windows.h"
#endif

int main(int argc, char** argv)
{
    CommandLine command_line(argc, argv);
    if (const auto status = command_line.finished())
        return *status;
    install_qt_message_handler();
    check_start_environment();
#ifdef Q_OS_WIN
    tell_installer_running();
#endif
    Application application(command_line.argc(), command_line.argv());
    if (!screen_has_colours())
        return 1;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    watch_clipboard();
#endif
    int status = 0;
    {
        Startup startup;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        close_on_end_signals(&startup.mainWindow());
#endif
        status = application.exec();
    } // the windows go here, before the clipboard is kept
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (status == 0)
        keep_clipboard_until_taken();
#endif // Windows keeps the copy itself: Qt hands it over (OleFlushClipboard) as it ends
    return status;
}
