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
        SubjectNode node { line.text, line.depth + 1, false, open.empty() ? -1 : open.back(), {} };
        const int index = static_cast<int>(nodes_.size());
        if (node.parent >= 0)
            nodes_[node.parent].children.push_back(index);
        nodes_.push_back(std::move(node));
        open.push_back(index);
    }
}

SubjectPath SubjectTree::full_path(int node, std::string_view separator) const
{
    SubjectPath path;
    for (int n = node; n >= 0; n = nodes_[n].parent)
        path = nodes_[n].text + (path.empty() ? "" : std::string(separator) + path);
    return path;
}

std::vector<int> SubjectTree::visible_nodes() const
{
    std::vector<int> visible;
    for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
        int p = nodes_[n].parent;
        while (p >= 0 && nodes_[p].expanded)
            p = nodes_[p].parent;
        if (p < 0)
            visible.push_back(n);
    }
    return visible;
}

void SubjectTree::set_expanded(int node, bool expanded)
{
    nodes_[node].expanded = expanded && nodes_[node].has_children();
}

void SubjectTree::expand_branch(int node)
{
    set_expanded(node, true);
    for (int child : nodes_[node].children)
        expand_branch(child);
}

void SubjectTree::expand_all()
{
    for (int n = 0; n < static_cast<int>(nodes_.size()); ++n)
        set_expanded(n, true);
}

void SubjectTree::collapse_all()
{
    for (auto& node : nodes_) {
        if (node.level == 1)
            node.expanded = false;
    }
}

std::optional<SubjectRange> resolve(const SubjectPath& path)
{
    for (const auto& line : data::subject_lines) {
        if (path == line.full_path)
            return line.range;
    }
    return std::nullopt;
}

} // namespace cartivo
