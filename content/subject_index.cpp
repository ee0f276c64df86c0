// SPDX-License-Identifier: MIT
#include "subject_index.h"

namespace cartivo {

SubjectTree::SubjectTree()
    : SubjectTree(data::subject_lines)
{
}

SubjectTree::SubjectTree(std::span<const data::SubjectLine> lines)
{
    std::vector<int> open; // the last node seen at each depth
    for (const auto& line : lines) {
        open.resize(line.depth);
        SubjectNode node { line.text, line.depth + 1, open.empty() ? -1 : open.back(), {} };
        const int index = static_cast<int>(nodes_.size());
        if (node.parent >= 0)
            nodes_[node.parent].children.push_back(index);
        nodes_.push_back(std::move(node));
        open.push_back(index);
    }
}

SubjectPath SubjectTree::full_path(int node, std::string_view separator) const
{
    const int parent = nodes_[node].parent;
    return join_path(
        parent < 0 ? SubjectPath() : full_path(parent, separator), nodes_[node].text, separator);
}

std::optional<SubjectRange> resolve(
    const SubjectPath& path, std::span<const data::SubjectLine> lines)
{
    std::vector<SubjectPath> open; // the path of the last line seen at each depth
    for (const auto& line : lines) {
        open.resize(line.depth);
        open.push_back(join_path(open.empty() ? SubjectPath() : open.back(), line.text));
        if (open.back() == path)
            return line.range;
    }
    return std::nullopt;
}

} // namespace cartivo
