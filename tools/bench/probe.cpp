// SPDX-License-Identifier: MIT
// The real start-up, as main() runs it, until the main window's first complete frame.
#include "first_frame.h"
#include "windows/application.h"
#include "windows/startup.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    FirstFrame frame(argc, argv);
    Startup startup;
    const int status = application.exec();
    std::printf("started %ld\n", peak_resident_kib());
    return status;
}
