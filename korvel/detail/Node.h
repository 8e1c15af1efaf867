#pragma once
// The tree behind documents and element handles. A node owns its children
// and knows its parent weakly, so a handle keeps its node (and what is
// below it) alive after the node left the tree: the node is then simply
// detached. Not for use outside korvel.

#include "korvel/Path.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvel::detail {

struct Node : std::enable_shared_from_this<Node> {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::shared_ptr<Node>> children;
    std::weak_ptr<Node> parent;

    /// The attribute's value; null when absent.
    const std::string* FindAttribute(std::string_view attribute) const;
    void SetAttribute(const std::string& attribute, const std::string& value);

    /// The index of `child` among the children; -1 when it is not one.
    int IndexOf(const Node* child) const;
    /// Takes the node out of its parent's children; nothing when detached.
    void Detach();
    /// Puts `child` (detached first) before index `index` (the end when out
    /// of range). False when `child` is this node or one of its ancestors.
    bool Insert(const std::shared_ptr<Node>& child, int index);
    /// True when `node` is this node or lies above it.
    bool HasAncestor(const Node* node) const;

    /// The first child that `step` selects; null when none.
    std::shared_ptr<Node> Select(const Step& step) const;
    /// A new last child named by `step`, carrying its attribute tests as
    /// attributes; null for an invalid name.
    std::shared_ptr<Node> Append(const Step& step);
    /// The child `step` selects, made when missing: children are appended
    /// as Append makes them until the step selects one (positions count
    /// them). Null when no number of new children would do.
    std::shared_ptr<Node> SelectOrMake(const Step& step);
};

/// A new node named `name`; null for an invalid name.
std::shared_ptr<Node> MakeNode(const std::string& name);

}  // namespace korvel::detail
