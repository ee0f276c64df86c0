// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

inline constexpr std::string_view subject_separator = " \\ ";

// A subject's full path: its parent's path, the separator, its own text (the parent's path is
// empty for a top-level subject). The build-time checks and the tree share this one join.
inline SubjectPath join_path(const SubjectPath& parent, std::string_view text,
    std::string_view separator = subject_separator)
{
    SubjectPath path = parent;
    if (!path.empty())
        path += separator;
    path += text;
    return path;
}

} // namespace cartivo
