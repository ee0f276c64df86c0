#pragma once

#include <QString>

#include <string>

namespace vcl {

// The core's texts are Windows-1252; this converts them where they meet Qt, from the core's
// own table, as the toolkit's "windows-1252" codec reads them.
QString from_ansi(const std::string& text);

} // namespace vcl
