#pragma once

#include <QString>

#include <string>

namespace vcl {

// The core's texts are Windows-1252; these convert where they meet Qt, as the toolkit's
// "windows-1252" codec does, but from a table: the code page is Latin-1 except for 0x80-0x9F.
// Characters it cannot hold become 0x1A, except the invisible ones (zero-width spaces,
// direction marks, variation selectors...), which are dropped.
QString from_ansi(const std::string& text);
std::string to_ansi(const QString& text);

} // namespace vcl
