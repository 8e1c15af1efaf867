#pragma once
// Addresses of elements in a korvel document.
//
// The text form: an absolute path is "/" followed by steps separated by
// "/" ("/jump/page[@no="2"]/item[@key="C1"]"); a relative path is one step
// ("tab[@no="0"]"). A step is an element name followed by predicates in
// square brackets, tested in order as XPath tests them: an attribute test
// `[@name="value"]` keeps the candidates whose attribute has exactly that
// value (the value runs to the next double quote, so it may hold "\", "/",
// "[" and "]" but never a double quote), and a position `[n]` (from 1)
// keeps the n-th candidate left.
//
// Values that come from a user or a file name never go into the text form:
// callers build the same steps with Step::Attr and Step::Index, which take
// any value, double quotes included, and need no escaping.

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

/// One predicate of a step: an attribute test, or a position when `name`
/// is empty.
struct Predicate {
    std::string name;
    std::string value;
    int position = 0;
};

/// One step: an element name and its predicates.
class Step {
public:
    Step() = default;
    explicit Step(std::string name) : m_name(std::move(name)) {}

    /// Adds the test "attribute `name` equals `value`"; returns the step.
    Step& Attr(std::string name, std::string value);
    /// Adds the position `position` (from 1); returns the step.
    Step& Index(int position);

    const std::string& GetName() const { return m_name; }
    const std::vector<Predicate>& GetPredicates() const { return m_predicates; }

    /// Reads one step: `tab[@no="0"][@lock="1"]` ⇒ tab with two tests.
    /// False, with the reason in `error`, for anything else: an empty or
    /// invalid name, "[", "@" or "=" without the rest, an unclosed quote,
    /// a position that is not a number from 1, or text after the step.
    static bool Parse(std::string_view text, Step& step, std::string* error = nullptr);

    /// The text form; a value holding a double quote has none (only for
    /// messages).
    std::string ToString() const;

private:
    friend class Path;
    /// Reads a step from the front of `text` up to a "/" outside quotes
    /// or the end; `text` is left after it.
    static bool ParseFront(std::string_view& text, Step& step, std::string* error);

    std::string m_name;
    std::vector<Predicate> m_predicates;
};

/// An absolute path: the steps from the document's root element down.
class Path {
public:
    Path() = default;
    /// The path of the root element `name`.
    explicit Path(Step root) { m_steps.push_back(std::move(root)); }

    /// A copy with `step` added below; `Path(Step("jump")) / Step("page")`.
    Path operator/(Step step) const;
    Path& Append(Step step);

    const std::vector<Step>& GetSteps() const { return m_steps; }
    bool IsEmpty() const { return m_steps.empty(); }

    /// Reads an absolute path: "/history/pane[@no="1"]". False, with the
    /// reason in `error`, when it does not start with "/", has an empty
    /// step ("//", a trailing "/") or a step Step::Parse refuses.
    static bool Parse(std::string_view text, Path& path, std::string* error = nullptr);

    /// The text form (only for messages).
    std::string ToString() const;

private:
    std::vector<Step> m_steps;
};

/// True for a name that an element or attribute may carry: a letter, "_"
/// or a non-ASCII character first, then also digits, "-", "." and ":".
bool IsValidName(std::string_view name);

}  // namespace korvel
