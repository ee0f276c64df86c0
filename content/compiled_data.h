// SPDX-License-Identifier: MIT
#pragma once

// Tables written at build time by the catalogue compiler from resources/catalogue.txt and
// resources/subjects.txt; every check on that data has already passed when this links.

#include "types.h"

#include <span>

namespace cartivo::data {

struct CatalogueEntry {
    MessageId id;
    const char* text;
};

struct SubjectLine {
    int depth; // 0 for a top-level subject
    const char* text;
    SubjectRange range;
};

extern const std::span<const CatalogueEntry> catalogue; // sorted by id
extern const std::span<const SubjectLine> subject_lines; // in display order

} // namespace cartivo::data
