#pragma once
// A handle to one element of a korvel document, or none (a handle that
// converts to false). Handles are cheap to copy and keep their element
// alive: after the element was removed from its document, or its document
// was destroyed, the handle still works on the detached element and what
// is below it.
//
// Every operation on none answers "", false, 0 or none and changes
// nothing. Steps in text form are read as Step::Parse reads them; one it
// refuses makes the operation answer none or false and leaves the reason
// in GetLastErrorText (Component.h). Not thread-safe: one document and its
// handles belong to one thread at a time.

#include "korvel/Path.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvel {

namespace detail {
struct Node;
}

class Element {
public:
    Element() = default;

    explicit operator bool() const { return m_node != nullptr; }
    /// Both handles name the same element (or both none).
    bool operator==(const Element& other) const { return m_node == other.m_node; }

    std::string GetName() const;
    /// False for none or a name an element cannot carry.
    bool SetName(const std::string& name);

    /// The attribute's value; "" when absent.
    std::string GetAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    /// Creates or replaces; false for none or an invalid attribute name.
    bool SetAttribute(const std::string& name, const std::string& value);

    /// The first child that `step` selects.
    Element SelectChild(const Step& step) const;
    Element SelectChild(std::string_view step) const;
    /// A new last child named by `step`, carrying its attribute tests as
    /// attributes (positions are ignored).
    Element AppendChild(const Step& step);
    Element AppendChild(std::string_view step);

    Element GetParent() const;
    Element FirstChild() const;
    Element LastChild() const;
    /// The next element under the same parent; none after the last or for
    /// a detached element.
    Element NextSibling() const;
    int GetChildCount() const;
    /// Child `index`, from 0; none out of range.
    Element GetChild(int index) const;

    /// Removes `child` with everything below it; false when it is not a
    /// child of this element.
    bool RemoveChild(const Element& child);
    /// Puts `child` before `reference`, or last when `reference` is none;
    /// a child that stands elsewhere moves. False when `reference` is not
    /// a child of this element, or `child` is this element or above it.
    bool InsertBefore(const Element& child, const Element& reference);

private:
    friend class Document;
    explicit Element(std::shared_ptr<detail::Node> node) : m_node(std::move(node)) {}

    std::shared_ptr<detail::Node> m_node;
};

}  // namespace korvel
