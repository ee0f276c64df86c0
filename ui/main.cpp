#include "platform/clipboard_keeper.h"
#include "platform/qt_messages.h"
#include "windows/application.h"
#include "windows/startup.h"

int main(int argc, char** argv)
{
    install_qt_message_handler();
    Application application(argc, argv);
    watch_clipboard();
    int status = 0;
    {
        Startup startup;
        status = application.exec();
    } // the windows go here, before the clipboard is kept
    if (status == 0)
        keep_clipboard_until_taken();
    return status;
}
