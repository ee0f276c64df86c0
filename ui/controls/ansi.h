// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// The core's texts are Windows-1252; this converts them where they meet Qt.
QString from_ansi(const std::string& text);
