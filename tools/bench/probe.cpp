// The real start-up, as main() runs it, until the main window's first complete frame.
#include "application.h"
#include "first_frame.h"
#include "startup.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    FirstFrame frame(argc, argv);
    Startup startup;
    return application.exec();
}
