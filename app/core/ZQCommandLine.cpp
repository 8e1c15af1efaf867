/*
 * Rebuilds argv into the single Windows-form line that the rest of the program searches, and
 * answers switch questions over it. The constructor keeps the exact plain switches in a list for
 * HasSwitch, and quotes every other value so that it carries no slash and no double quote.
 * GetSwitchValue, GetSwitchPath and GetRegistration then search that line as plain text. The free
 * functions take any line, so they work on text that was not built here too.
 */
#include "app/core/ZQCommandLine.h"

#include "common/ZQTypedPath.h"
#include "common/text/ZQCaseFold.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> kPathSwitches = {"/D=", "/D1=", "/D2=", "/NT=", "/NT1=", "/NT2="};
constexpr std::array<std::string_view, 3> kPlainSwitches = {"/NODLL", "/NOADDIN", "/NOAUTOEXEC"};
constexpr std::string_view kBlanks = " \t\r\n";

// Exact, case-sensitive match: "/nodll" is not a plain switch, so it is quoted as a value and its
// slash goes.
bool IsPlainSwitch(const std::string& argument)
{
    return std::find(kPlainSwitches.begin(), kPlainSwitches.end(), argument) != kPlainSwitches.end();
}

bool IsRegistrationSwitch(std::string_view argument)
{
    // Any case after one '-' or '/': "-regserver" and "/UnregServer" count; an empty argument or
    // one starting with another character does not.
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/'))
        return false;
    argument.remove_prefix(1);
    return ZQCaseFold::Equal(argument, "RegServer") || ZQCaseFold::Equal(argument, "UnregServer");
}

// A value in the program's grammar that can be quoted: a host path is
// mapped, other slashes become backslashes, and double quotes (which no
// path holds) are dropped.
std::string QuotedValue(const std::string& value)
{
    std::string converted = ZQTypedPath::ToProgram(value);
    // Runs after the path mapping, so no '/' is left in the value whatever the mapping gives back.
    std::replace(converted.begin(), converted.end(), '/', '\\');
    // Dropping quotes keeps a value from closing its own quotes early and letting text after it
    // read as a switch.
    std::erase(converted, '"');
    return '"' + converted + '"';
}

std::string LineArgument(const std::string& argument)
{
    // A path switch keeps its switch text bare and has only what follows it quoted, so a search
    // for "/D1=" still finds it.
    for (std::string_view path : kPathSwitches)
        if (argument.starts_with(path))
            return std::string(path) + QuotedValue(argument.substr(path.size()));
    if (IsPlainSwitch(argument) || IsRegistrationSwitch(argument))
        return argument;
    return QuotedValue(argument);
}

std::string Trim(std::string_view text)
{
    // All blanks, or empty text, gives "". Example: "  ab " has first 2 and last 3, so 3 − 2 + 1 =
    // 2 characters, "ab".
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

ZQCommandLine::ZQCommandLine(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        // A plain switch is both kept for HasSwitch and written bare into the line; no arguments
        // leave the line empty.
        if (IsPlainSwitch(argument))
            m_switches.push_back(argument);
        // One blank goes between arguments and none before the first.
        if (!m_line.empty())
            m_line += ' ';
        m_line += LineArgument(argument);
    }
}

bool ZQCommandLine::HasSwitch(const std::string& text) const
{
    return std::find(m_switches.begin(), m_switches.end(), text) != m_switches.end();
}

std::string ZQCommandLine::GetSwitchValue(const std::string& switchText) const
{
    return ::GetSwitchValue(m_line, switchText);
}

ZQPath ZQCommandLine::GetSwitchPath(const std::string& switchText) const
{
    return ::GetSwitchPath(m_line, switchText);
}

ZQCommandLine::Registration ZQCommandLine::GetRegistration() const
{
    // The rest of the line is compared whole, so the switch counts only last.
    for (auto at = FindSwitchToken(m_line, 0, "-/"); at; at = FindSwitchToken(m_line, *at, "-/")) {
        // *at is just after the '-' or '/'. A quoted value may hold a '-', but its rest still ends
        // with the closing quote, so it never equals either name.
        std::string_view rest = std::string_view(m_line).substr(*at);
        if (ZQCaseFold::Equal(rest, "UnregServer"))
            return Registration::Unregister;
        if (ZQCaseFold::Equal(rest, "RegServer"))
            return Registration::Register;
    }
    return Registration::None;
}

std::string GetSwitchValue(const std::string& commandLine, const std::string& switchText)
{
    std::size_t at = commandLine.find(switchText);
    // An empty switch text would match at 0, so it is turned away here as well, and gives "".
    if (switchText.empty() || at == std::string::npos)
        return {};
    std::string value = Trim(std::string_view(commandLine).substr(at + switchText.size()));
    // A lone character is returned as it is, even a single double quote.
    if (value.size() <= 1)
        return value;
    if (value[0] == '"') {
        std::size_t end = value.find('"', 1);
        // With no closing quote the value runs to the end of the line: ("/D=\"C:\\a", "/D=") gives
        // "C:\\a".
        return value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    return value.substr(0, value.find(' '));
}

ZQPath GetSwitchPath(const std::string& commandLine, const std::string& switchText)
{
    ZQPath path(GetSwitchValue(commandLine, switchText));
    // An empty value stays an empty path and is not made long.
    if (!path.IsEmpty())
        path.MakeLongPath();
    return path;
}

std::optional<std::size_t> FindSwitchToken(const std::string& text, std::size_t from, const std::string& set)
{
    // Both switch characters are ASCII, which no byte of a UTF-8 multibyte
    // character can be, so a byte scan steps by whole characters.
    std::size_t at = text.find_first_of(set, from);
    // A `from` at or past the end finds nothing and gives none.
    if (at == std::string::npos)
        return std::nullopt;
    return at + 1;
}
