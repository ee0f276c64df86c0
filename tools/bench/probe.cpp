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
    // What start-up builds after the first frame counts in its memory too.
    startup.finish();
    std::printf("started %ld\n", peak_resident_kib());
    return status;
}
