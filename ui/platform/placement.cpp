// SPDX-License-Identifier: MIT
#include "platform/placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// In 64 bits, so that no geometry a screen reports (Qt gives areas at the ends of the int range
// for a screen it cannot scale) overflows it.
int centred(int start, int room, int size)
{
    const std::int64_t at = std::int64_t(start) + (std::int64_t(room) - size) / 2;
    return int(std::clamp<std::int64_t>(at, start, std::numeric_limits<int>::max()));
}

} // namespace

QPoint centred_top_left(QSize frame, QRect available)
{
    return { centred(available.x(), available.width(), frame.width()),
        centred(available.y(), available.height(), frame.height()) };
}
