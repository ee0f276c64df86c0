// SPDX-License-Identifier: MIT
#include "platform/windows_fonts.h"

#include <QFont>

void substitute_windows_fonts()
{
    // Liberation Sans has Arial's metrics, and every Windows has Arial; where Liberation Sans
    // is installed (Wine finds the system's fonts) it is used itself.
    QFont::insertSubstitution(QStringLiteral("Liberation Sans"), QStringLiteral("Arial"));
}
