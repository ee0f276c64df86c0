// SPDX-License-Identifier: MIT
#pragma once

#include "compiled_data.h"
#include "types.h"

#include <span>
#include <string>

namespace cartivo {

inline constexpr std::size_t max_message_length = 1023;

// The text of message `id` in Windows-1252, or the empty text when there is no such message.
std::string load(MessageId id);

// The same lookup on any table sorted by id.
std::string load_from(std::span<const data::CatalogueEntry> table, MessageId id);

} // namespace cartivo
