#include "application.h"
#include "clipboard_keeper.h"
#include "startup.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    int status = 0;
    {
        Startup startup;
        status = application.exec();
    } // the windows go here, before the clipboard is kept
    if (status == 0)
        keep_clipboard_until_taken();
    return status;
}
