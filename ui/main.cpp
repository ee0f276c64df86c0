#include "application.h"
#include "startup.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    Startup startup;
    return application.exec();
}
