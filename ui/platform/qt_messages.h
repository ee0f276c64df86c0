// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Qt's messages are in English and meant for developers, so none reaches the user's terminal or
// session log; the program's own (category "cartivo") do. With QT_LOGGING_RULES, QT_FATAL_WARNINGS
// or QT_FATAL_CRITICALS set, Qt's show as Qt prints them. When no platform Qt tries can start (no
// display, or none Qt knows), or one that needs a screen of the machine's own finds none, the
// user gets one Portuguese line naming what could not be opened, and status 1 instead of Qt's
// abort. Installed before the application object, which is where Qt starts its platform.
void install_qt_message_handler();

// The platform asked for with -platform or else QT_QPA_PLATFORM, as Qt reads them; empty for Qt's
// own choice.
std::string requested_platform();
