// SPDX-License-Identifier: MIT
#pragma once

// Windows-1252, the code page of the core's texts: Latin-1 but for 0x80-0x9F, so one table of
// 32 entries holds all that differs. The build's catalogue compiler and the subject list's
// separator are encoded with it, and the window decodes the core's texts with it.

#include <optional>

namespace cartivo {

// 0x80-0x9F; 0 where the code page defines no character (0x81, 0x8D, 0x8F, 0x90, 0x9D).
inline constexpr char16_t windows_1252_high[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026,
    0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

// The character a byte stands for; an undefined byte stands for the C1 control of the same
// number, as common decoders read it.
constexpr char16_t from_windows_1252(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0 || windows_1252_high[byte - 0x80] == 0)
        return byte;
    return windows_1252_high[byte - 0x80];
}

// The byte for a character, or nothing where the code page holds none.
constexpr std::optional<unsigned char> to_windows_1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (windows_1252_high[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace cartivo
