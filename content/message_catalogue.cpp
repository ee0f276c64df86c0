// SPDX-License-Identifier: MIT
#include "message_catalogue.h"

#include <algorithm>
#include <string_view>

namespace cartivo {

std::string load_from(std::span<const data::CatalogueEntry> table, MessageId id)
{
    const auto entry = std::lower_bound(table.begin(), table.end(), id,
        [](const data::CatalogueEntry& e, MessageId wanted) { return e.id < wanted; });
    if (entry == table.end() || entry->id != id)
        return {};
    return std::string(std::string_view(entry->text).substr(0, max_message_length));
}

std::string load(MessageId id)
{
    return load_from(data::catalogue, id);
}

} // namespace cartivo
