#include "application.h"
#include "clipboard_keeper.h"
#include "display_check.h"
#include "startup.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (const std::string failed = displays_that_fail(argc, argv); !failed.empty()) {
        std::fprintf(stderr, "cartivo: não foi possível abrir a tela %s\n", failed.c_str());
        return 1;
    }
    Application application(argc, argv);
    end_display_check();
    int status = 0;
    {
        Startup startup;
        status = application.exec();
    } // the windows go here, before the clipboard is kept
    if (status == 0)
        keep_clipboard_until_taken();
    return status;
}
