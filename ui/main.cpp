#include "platform/qt_messages.h"
#include "windows/application.h"
#include "windows/command_line.h"
#include "windows/startup.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "platform/clipboard_keeper.h"
#endif

int main(int argc, char** argv)
{
    CommandLine command_line(argc, argv);
    if (const auto status = command_line.finished())
        return *status;
    install_qt_message_handler();
    Application application(command_line.argc(), command_line.argv());
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    watch_clipboard();
#endif
    int status = 0;
    {
        Startup startup;
        status = application.exec();
    } // the windows go here, before the clipboard is kept
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (status == 0)
        keep_clipboard_until_taken();
#endif // Windows keeps the copy itself: Qt hands it over (OleFlushClipboard) as it ends
    return status;
}
