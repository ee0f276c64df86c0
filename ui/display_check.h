#pragma once

#include <string>

// The displays that the platforms Qt would try cannot open, named for the user ("" when one
// of them opens, or a platform without a display is asked for), so that the program can say so
// in one line before Qt aborts.
std::string displays_that_fail(int argc, char** argv);
// Lets go of what the check still holds open, once the application has its own connection.
void end_display_check();
