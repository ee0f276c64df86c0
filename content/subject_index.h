// SPDX-License-Identifier: MIT
#pragma once

#include "compiled_data.h"
#include "types.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cartivo {

struct SubjectNode {
    std::string text; // Windows-1252
    int level = 1; // 1 for a top-level subject
    int parent = -1; // index into the tree's nodes, -1 for the invisible root
    std::vector<int> children;

    bool has_children() const { return !children.empty(); }
};

// The subject list's data: nodes in display order (a node's item number is its index + 1).
// Which groups are open is the window's business, not the tree's.
class SubjectTree {
public:
    SubjectTree(); // from the compiled subject tree
    explicit SubjectTree(std::span<const data::SubjectLine> lines);

    const std::vector<SubjectNode>& nodes() const { return nodes_; }
    // The texts from the top level down to `node`, joined by `separator`.
    SubjectPath full_path(int node, std::string_view separator = subject_separator) const;

private:
    std::vector<SubjectNode> nodes_;
};

// The range of the subject whose full path is exactly `path` (byte for byte), (0, 0) for a
// group, or nothing when no subject has that path.
std::optional<SubjectRange> resolve(
    const SubjectPath& path, std::span<const data::SubjectLine> lines = data::subject_lines);

} // namespace cartivo
