#pragma once

#include <cstdint>
#include <string>

namespace cartivo {

// Texts in the core are Windows-1252 bytes; the user interface converts them once.
using MessageId = std::int32_t;
using SubjectPath = std::string;

// (0, 0) marks a group, which has no messages of its own.
struct SubjectRange {
    MessageId first = 0;
    MessageId last = 0;
    friend bool operator==(const SubjectRange&, const SubjectRange&) = default;
};

inline constexpr const char* subject_separator = " \\ ";

} // namespace cartivo
