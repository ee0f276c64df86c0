// The real start-up, as main() runs it, until the main window's first complete frame and the
// rest of the start-up are done.
#include "application.h"
#include "first_frame.h"
#include "startup.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    FirstFrame frame(argc, argv);
    Startup startup;
    const int status = application.exec();
    startup.finish(); // the dialog counts in the peak memory even when the frame came first
    return status;
}
