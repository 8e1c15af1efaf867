/*
 * Parses and prints the text form of steps and paths with a scanner over string_view. TakeName and
 * ParsePredicate consume from the front of the view they are given, so Step::ParseFront reads one
 * step and leaves the rest for Path::Parse, which loops over the "/"-prefixed steps. The public
 * parsers build their result in a local and assign it only on success, so a failed parse leaves
 * the caller's object untouched. Errors go into the optional string through Fail, which always
 * answers false.
 */
#include "korvel/Path.h"

#include <charconv>

namespace korvel {

namespace {

bool IsNameStart(unsigned char c)
{
    // Every byte from 0x80 up is accepted, so the UTF-8 bytes of a non-ASCII name pass one by one
    // without being decoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool Fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

/// The name at the front of `text`, which is left after it.
std::string_view TakeName(std::string_view& text)
{
    std::size_t end = 0;
    // Stops at the first byte that cannot continue a name; a name that starts with a digit or "-"
    // is taken here and refused later by IsValidName.
    while (end < text.size() && IsNameChar(static_cast<unsigned char>(text[end])))
        ++end;
    const std::string_view name = text.substr(0, end);
    text.remove_prefix(end);
    return name;
}

/// One "[...]" at the front of `text` (after its "["), up to its "]".
bool ParsePredicate(std::string_view& text, Predicate& predicate, std::string* error)
{
    // Example: for @key="C1"], TakeName yields "key", the next two characters are =", the closing
    // quote is at offset 2, the value is "C1", and the "]" check follows below.
    if (!text.empty() && text.front() == '@') {
        text.remove_prefix(1);
        const std::string_view name = TakeName(text);
        if (!IsValidName(name))
            return Fail(error, "属性名がありません");
        if (text.size() < 2 || text[0] != '=' || text[1] != '"')
            return Fail(error, "属性 " + std::string(name) + " に =\"値\" がありません");
        text.remove_prefix(2);
        const std::size_t quote = text.find('"');
        if (quote == std::string_view::npos)
            return Fail(error, "値の終わりの \" がありません");
        predicate.name = name;
        predicate.value = text.substr(0, quote);
        text.remove_prefix(quote + 1);
    } else {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        int position = 0;
        // from_chars reports an error for a digit run too long for int, which is refused with the
        // same message as a zero.
        const std::from_chars_result read = std::from_chars(text.data(), text.data() + digits, position);
        // A digit count of 0 catches "[" followed by a non-digit, such as "[x]" or "[-1]".
        if (digits == 0 || read.ec != std::errc() || position < 1)
            return Fail(error, "位置は 1 以上の数で指定してください");
        predicate.position = position;
        text.remove_prefix(digits);
    }
    // Each predicate must close right away: "[2 ]" and "[@a="b"x]" both fail here.
    if (text.empty() || text.front() != ']')
        return Fail(error, "] がありません");
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool IsValidName(std::string_view name)
{
    // The first byte is checked as a name start, then checked again with the rest against the
    // wider set, which also accepts it.
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front())))
        return false;
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

Step& Step::Attr(std::string name, std::string value)
{
    // Position 0 together with a name marks an attribute test; ToString tells the two kinds apart
    // by whether the name is empty.
    m_predicates.push_back(Predicate{std::move(name), std::move(value), 0});
    return *this;
}

Step& Step::Index(int position)
{
    m_predicates.push_back(Predicate{{}, {}, position});
    return *this;
}

bool Step::ParseFront(std::string_view& text, Step& step, std::string* error)
{
    // The step is replaced before it is checked, so a failure can leave a partial step behind;
    // Parse and Path::Parse pass a local for this reason.
    step = Step(std::string(TakeName(text)));
    if (!IsValidName(step.m_name))
        return Fail(error, "要素名がありません");
    // Predicates repeat as long as "[" follows, in the order they were written, which is also the
    // order they are tested.
    while (!text.empty() && text.front() == '[') {
        text.remove_prefix(1);
        Predicate predicate;
        if (!ParsePredicate(text, predicate, error))
            return false;
        step.m_predicates.push_back(std::move(predicate));
    }
    return true;
}

bool Step::Parse(std::string_view text, Step& step, std::string* error)
{
    Step parsed;
    if (!ParseFront(text, parsed, error))
        return false;
    // Exactly one step is accepted: "a/b" leaves "/b" behind and fails here.
    if (!text.empty())
        return Fail(error, "余分な文字があります: " + std::string(text));
    step = std::move(parsed);
    return true;
}

std::string Step::ToString() const
{
    std::string text = m_name;
    for (const Predicate& predicate : m_predicates) {
        if (predicate.name.empty())
            text += "[" + std::to_string(predicate.position) + "]";
        else
            text += "[@" + predicate.name + "=\"" + predicate.value + "\"]";
    }
    return text;
}

Path Path::operator/(Step step) const
{
    Path path = *this;
    path.Append(std::move(step));
    return path;
}

Path& Path::Append(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

bool Path::Parse(std::string_view text, Path& path, std::string* error)
{
    // The leading "/" is required; a relative step goes through Step::Parse instead.
    if (text.empty() || text.front() != '/')
        return Fail(error, "パスは / で始めてください");
    Path parsed;
    while (!text.empty()) {
        text.remove_prefix(1);  // the "/" before each step
        Step step;
        if (!Step::ParseFront(text, step, error))
            return false;
        // After a step, only "/" or the end may follow. A trailing "/" makes the loop run once
        // more, and ParseFront then fails on the empty name, as it also does for "//".
        if (!text.empty() && text.front() != '/')
            return Fail(error, "余分な文字があります: " + std::string(text));
        parsed.Append(std::move(step));
    }
    path = std::move(parsed);
    return true;
}

std::string Path::ToString() const
{
    std::string text;
    // An empty path prints as the empty string.
    for (const Step& step : m_steps)
        text += "/" + step.ToString();
    return text;
}

}  // namespace korvel
