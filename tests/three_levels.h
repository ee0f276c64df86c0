// SPDX-License-Identifier: MIT
#pragma once

#include "compiled_data.h"

// A subject tree three levels deep, with steps back up by one level and by two, which the
// shipped tree (two levels) cannot show.
inline constexpr cartivo::data::SubjectLine three_levels[] = {
    { 0, "Festas", { 0, 0 } },
    { 1, "Natal", { 0, 0 } },
    { 2, "Ceia", { 11, 12 } },
    { 2, "Presentes", { 13, 14 } },
    { 1, "Ano Novo", { 21, 22 } },
    { 0, "Geral", { 31, 32 } },
};
