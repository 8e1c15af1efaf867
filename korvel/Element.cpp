/*
 * Implements the element handle as a shared pointer to a detail node, and checks for none before
 * any call reaches the node. Names pass IsValidName before they are stored, and text steps pass
 * ParseStep. Navigation works by index: a sibling is found by locating this node among its
 * parent's children and stepping one on. Insertion detaches the child before it looks up the
 * reference's index.
 */
#include "korvel/Element.h"

#include "korvel/detail/Errors.h"
#include "korvel/detail/Node.h"

namespace korvel {

std::string Element::GetName() const
{
    return m_node ? m_node->name : std::string();
}

bool Element::SetName(const std::string& name)
{
    // The none case and an invalid name share one error message, which speaks of the name.
    if (!m_node || !IsValidName(name))
        return detail::SetError("要素名にできない文字があります: " + name);
    m_node->name = name;
    return true;
}

std::string Element::GetAttribute(std::string_view name) const
{
    const std::string* value = m_node ? m_node->FindAttribute(name) : nullptr;
    return value ? *value : std::string();
}

bool Element::HasAttribute(std::string_view name) const
{
    return m_node && m_node->FindAttribute(name);
}

bool Element::SetAttribute(const std::string& name, const std::string& value)
{
    if (!m_node || !IsValidName(name))
        return detail::SetError("属性名にできない文字があります: " + name);
    m_node->SetAttribute(name, value);
    return true;
}

Element Element::SelectChild(const Step& step) const
{
    return Element(m_node ? m_node->Select(step) : nullptr);
}

Element Element::SelectChild(std::string_view text) const
{
    Step step;
    if (!detail::ParseStep(text, step))
        return {};
    return SelectChild(step);
}

Element Element::AppendChild(const Step& step)
{
    if (!m_node)
        return {};
    // Append answers null when the step cannot become a child; the empty handle is returned with
    // the error set.
    std::shared_ptr<detail::Node> child = m_node->Append(step);
    if (!child)
        detail::SetError("要素を作れません: " + step.ToString());
    return Element(std::move(child));
}

Element Element::AppendChild(std::string_view text)
{
    Step step;
    if (!detail::ParseStep(text, step))
        return {};
    return AppendChild(step);
}

Element Element::GetParent() const
{
    // The parent is held weakly, so a detached element, or one whose parent has been destroyed,
    // yields none.
    return Element(m_node ? m_node->parent.lock() : nullptr);
}

Element Element::FirstChild() const
{
    return GetChild(0);
}

Element Element::LastChild() const
{
    // With no children, GetChildCount() - 1 is -1, and GetChild answers that with none.
    return GetChild(GetChildCount() - 1);
}

Element Element::NextSibling() const
{
    const std::shared_ptr<detail::Node> parent = m_node ? m_node->parent.lock() : nullptr;
    if (!parent)
        return {};
    // A negative index means the parent no longer lists this node.
    const int index = parent->IndexOf(m_node.get());
    // For the last child, index + 1 equals the count, and GetChild answers none.
    return index < 0 ? Element() : Element(parent).GetChild(index + 1);
}

int Element::GetChildCount() const
{
    return m_node ? static_cast<int>(m_node->children.size()) : 0;
}

Element Element::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return {};
    return Element(m_node->children[static_cast<std::size_t>(index)]);
}

bool Element::RemoveChild(const Element& child)
{
    // The IndexOf check keeps a node that belongs to another parent from being detached through
    // this one.
    if (!m_node || !child.m_node || m_node->IndexOf(child.m_node.get()) < 0)
        return false;
    child.m_node->Detach();
    return true;
}

bool Element::InsertBefore(const Element& child, const Element& reference)
{
    if (!m_node || !child.m_node)
        return false;
    if (reference.m_node && m_node->IndexOf(reference.m_node.get()) < 0)
        return false;
    // Inserting an element before itself leaves it where it is and counts as success.
    if (child.m_node == reference.m_node)
        return true;
    // Refused when the child lies above this element, because moving it underneath would make the
    // tree loop back on itself.
    if (m_node->HasAncestor(child.m_node.get()))
        return false;
    // Taken out first, so that the reference's index is the one to use.
    child.m_node->Detach();
    // Example: with children A, B, C, inserting A before C first detaches A, which moves C from
    // index 2 to index 1, so A is inserted at 1, giving B, A, C. An index of -1 appends.
    const int index = reference.m_node ? m_node->IndexOf(reference.m_node.get()) : -1;
    return m_node->Insert(child.m_node, index);
}

}  // namespace korvel
