/*
 * Holds a tree of named nodes with ordered attributes, owning shared pointers downward and weak
 * pointers upward. Steps pick children by name, then narrow the list by 1-based position tests or
 * attribute-value tests, in the step's order. SelectOrMake appends new children until a step
 * selects one, and takes them back out when none does. Insert and Detach are the two places that
 * change the children and the parent pointer together; a node is moved by detaching it first.
 */
#include "korvel/detail/Node.h"

#include <algorithm>

namespace korvel::detail {

namespace {

/// The children that pass every predicate of `step`, in order.
std::vector<std::shared_ptr<Node>> Candidates(const Node& parent, const Step& step)
{
    // Only children with exactly the step's name are candidates; the predicates then narrow this
    // list one after another.
    std::vector<std::shared_ptr<Node>> found;
    for (const std::shared_ptr<Node>& child : parent.children)
        if (child->name == step.GetName())
            found.push_back(child);
    for (const Predicate& predicate : step.GetPredicates()) {
        // A predicate without a name is a position test. Because predicates run in order,
        // [@a='x'][2] keeps the second child whose a is "x", while [2][@a='x'] keeps the second
        // child only if its a is "x".
        if (predicate.name.empty()) {
            // The position counts from 1. For position 0 the cast and subtraction wrap to the
            // largest size_t, so the position >= 1 check in the next line must come before the
            // index is trusted. Example: [2] over three matches keeps only found[1].
            const std::size_t index = static_cast<std::size_t>(predicate.position) - 1;
            found = predicate.position >= 1 && index < found.size() ? std::vector{found[index]}
                                                                     : std::vector<std::shared_ptr<Node>>{};
            continue;
        }
        // A node drops out when it lacks the attribute or when its value differs, even if only in
        // case.
        std::erase_if(found, [&](const std::shared_ptr<Node>& node) {
            const std::string* value = node->FindAttribute(predicate.name);
            return !value || *value != predicate.value;
        });
    }
    return found;
}

}  // namespace

std::shared_ptr<Node> MakeNode(const std::string& name)
{
    if (!IsValidName(name))
        return nullptr;
    auto node = std::make_shared<Node>();
    node->name = name;
    return node;
}

const std::string* Node::FindAttribute(std::string_view attribute) const
{
    // A linear search that returns the first matching key, or null.
    for (const auto& [key, value] : attributes)
        if (key == attribute)
            return &value;
    return nullptr;
}

void Node::SetAttribute(const std::string& attribute, const std::string& value)
{
    // An existing key keeps its place and only gets the new value; a new key goes to the end, so
    // the attribute order stays stable.
    for (auto& [key, old] : attributes) {
        if (key == attribute) {
            old = value;
            return;
        }
    }
    attributes.emplace_back(attribute, value);
}

int Node::IndexOf(const Node* child) const
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void Node::Detach()
{
    // The parent is locked before the link is cleared. If the parent no longer exists, only this
    // node's own link is reset.
    const std::shared_ptr<Node> owner = parent.lock();
    parent.reset();
    if (!owner)
        return;
    const int index = owner->IndexOf(this);
    if (index >= 0)
        owner->children.erase(owner->children.begin() + index);
}

bool Node::HasAncestor(const Node* node) const
{
    // The walk starts at this node itself, so Insert refuses to insert a node into itself as well
    // as into any node below it.
    for (const Node* at = this; at;) {
        if (at == node)
            return true;
        const std::shared_ptr<Node> up = at->parent.lock();
        at = up.get();
    }
    return false;
}

bool Node::Insert(const std::shared_ptr<Node>& child, int index)
{
    if (!child || HasAncestor(child.get()))
        return false;
    // When the child is already one of our children, detaching it removes it from the list, so the
    // list is one shorter. The range check below sees that shorter list.
    child->Detach();
    // Detaching may have moved the place when the child was one of ours.
    if (index < 0 || index > static_cast<int>(children.size()))
        index = static_cast<int>(children.size());
    children.insert(children.begin() + index, child);
    // weak_from_this is empty when this node is not owned by a shared_ptr.
    child->parent = weak_from_this();
    return true;
}

std::shared_ptr<Node> Node::Select(const Step& step) const
{
    std::vector<std::shared_ptr<Node>> found = Candidates(*this, step);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<Node> Node::Append(const Step& step)
{
    std::shared_ptr<Node> child = MakeNode(step.GetName());
    if (!child)
        return nullptr;
    // Position tests give a new node nothing; only attribute tests become attributes, and every
    // attribute name is checked first.
    for (const Predicate& predicate : step.GetPredicates()) {
        if (!predicate.name.empty()) {
            if (!IsValidName(predicate.name))
                return nullptr;
            child->SetAttribute(predicate.name, predicate.value);
        }
    }
    // Index -1 is out of range, so the new child goes last.
    Insert(child, -1);
    return child;
}

std::shared_ptr<Node> Node::SelectOrMake(const Step& step)
{
    if (std::shared_ptr<Node> found = Select(step))
        return found;
    // Each position asks for at most that many more children; tests that
    // contradict each other never select anything.
    // A position far beyond any list a settings file keeps is refused
    // rather than filled with that many empty elements.
    constexpr std::size_t kMaxMade = 10000;
    // Example: item[3] with one matching child gives budget 1+3=4. The loop appends a second child
    // and Select fails, then appends a third and Select returns it, so two children are made.
    std::size_t budget = 1;
    for (const Predicate& predicate : step.GetPredicates())
        budget += static_cast<std::size_t>(std::max(predicate.position, 0));
    if (budget > kMaxMade)
        return nullptr;
    std::vector<std::shared_ptr<Node>> made;
    for (std::size_t i = 0; i < budget; ++i) {
        std::shared_ptr<Node> child = Append(step);
        // Append fails when a name is invalid; the children already made are then removed below.
        if (!child)
            break;
        made.push_back(child);
        if (std::shared_ptr<Node> found = Select(step))
            return found;
    }
    // Reached when the tests contradict each other, e.g. [@a='x'][@a='y'], or when Append failed.
    // Every child made here is removed again, so a failure leaves the tree as it was.
    for (const std::shared_ptr<Node>& child : made)
        child->Detach();
    return nullptr;
}

}  // namespace korvel::detail
