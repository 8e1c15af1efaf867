/*
 * Reads a desktop entry file and turns its Exec line into the argument lists that start the
 * application on given files. Load reads the file, refusing one over 1 MiB, and hands the text to
 * Parse. Parse keeps the values of the Desktop Entry group and accepts the entry only when
 * CommandLines can split (SplitExec) and expand (ExpandArgument) Exec for a sample file.
 * CommandLines later does the same for real host paths, using FileUri when the Exec codes ask for
 * URIs.
 */
#include "common/ZQDesktopEntry.h"

#include "platform/FileApi.h"
#include "platform/VolumeApi.h"

#include <algorithm>
#include <map>

namespace {

constexpr char kGroup[] = "Desktop Entry";
/// Desktop files larger than this are not read.
constexpr std::uint64_t kMaxFileSize = 1 << 20;

/// A string value with the escapes \s \n \t \r \\ undone.
std::string Unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept, and an unknown escape keeps both characters: "a\;b"
        // stays as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i];
            break;
        }
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    // Blanks and tabs are trimmed along with the CR of a CRLF line ending.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// The keys of the "Desktop Entry" group, values unescaped; empty when the
/// text has no such group.
std::map<std::string, std::string> EntryGroup(std::string_view text)
{
    std::map<std::string, std::string> keys;
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Only the exact header "[Desktop Entry]" opens the group; every other header closes
            // it, so keys of other groups are never taken.
            inGroup = line == std::string("[") + kGroup + "]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        const std::string key(Trim(line.substr(0, equals)));
        // emplace keeps the first value of a key that appears twice; localized keys such as
        // "Name[ja]" are separate keys.
        keys.emplace(key, Unescape(Trim(line.substr(equals + 1))));
    }
    return keys;
}

bool IsTrue(const std::map<std::string, std::string>& keys, const std::string& key)
{
    const auto found = keys.find(key);
    // Only the exact text "true" counts; "True" or "1" read as false.
    return found != keys.end() && found->second == "true";
}

std::string Value(const std::map<std::string, std::string>& keys, const std::string& key)
{
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        // Empty items are dropped: "a;;b;" gives {"a", "b"}.
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool IsListCode(const std::string& argument)
{
    return argument == "%F" || argument == "%U";
}

}  // namespace

bool ZQDesktopEntry::Parse(std::string_view text)
{
    const std::map<std::string, std::string> keys = EntryGroup(text);
    // Hidden is read before any check, so it is set even for an entry that Parse rejects.
    m_hidden = IsTrue(keys, "Hidden");
    // An entry that names no type at all is taken for an application, as
    // hand-written entries often are.
    const std::string type = Value(keys, "Type");
    if (keys.empty() || (!type.empty() && type != "Application"))
        return false;
    m_name = Value(keys, "Name[ja_JP]");
    if (m_name.empty())
        m_name = Value(keys, "Name[ja]");
    if (m_name.empty())
        m_name = Value(keys, "Name");
    m_exec = Value(keys, "Exec");
    m_tryExec = Value(keys, "TryExec");
    m_icon = Value(keys, "Icon");
    m_mimeTypes = SplitList(Value(keys, "MimeType"));
    m_noDisplay = IsTrue(keys, "NoDisplay");
    m_terminal = IsTrue(keys, "Terminal");
    // The sample file "/" checks that Exec splits and that every field code in it is known, so an
    // entry with an unclosed quote or an unknown code is refused.
    return !m_exec.empty() && !CommandLines({"/"}).empty();
}

bool ZQDesktopEntry::Load(const ZQPath& file, const std::string& id)
{
    std::string text;
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    // Only files no larger than kMaxFileSize, with a high size part of 0, are read; a failed
    // attributes call or read refuses the entry before any field changes.
    if (!plat::GetFileAttributesEx(file, &data) || data.nFileSizeHigh != 0 || data.nFileSizeLow > kMaxFileSize ||
        !plat::ReadFileContents(file, &text))
        return false;
    // The id and location are set before Parse, even if Parse then refuses the entry, because
    // Parse's check expands %k from m_location.
    m_id = id;
    m_location = file;
    return Parse(text);
}

bool ZQDesktopEntry::HandlesMimeType(const std::string& type) const
{
    return std::find(m_mimeTypes.begin(), m_mimeTypes.end(), type) != m_mimeTypes.end();
}

std::vector<std::vector<std::string>> ZQDesktopEntry::CommandLines(const std::vector<std::string>& hostFiles) const
{
    std::vector<std::string> arguments;
    if (!SplitExec(m_exec, arguments) || arguments.empty())
        return {};
    bool perFile = false;
    bool uris = false;
    for (const std::string& argument : arguments) {
        // URIs are given when any argument holds %u or %U; one command per file is needed when any
        // argument holds %f or %u.
        uris = uris || argument.find("%u") != std::string::npos || argument.find("%U") != std::string::npos;
        perFile = perFile || argument.find("%f") != std::string::npos || argument.find("%u") != std::string::npos;
    }
    std::vector<std::vector<std::string>> files;
    // With "ed %f" and files {a, b}, this gives {{ed, a}, {ed, b}}; with "ed %F" it gives the
    // single line {ed, a, b}; zero or one file always gives one line.
    if (perFile && hostFiles.size() > 1) {
        for (const std::string& file : hostFiles)
            files.push_back({file});
    } else {
        files.push_back(hostFiles);
    }
    std::vector<std::vector<std::string>> lines;
    for (const std::vector<std::string>& group : files) {
        std::vector<std::string> line;
        for (const std::string& argument : arguments) {
            if (!ExpandArgument(argument, group, uris, line))
                return {};
        }
        // A line that is empty, or whose program word expanded to nothing, makes the whole result
        // empty, as does any failed expansion.
        if (line.empty() || line.front().empty())
            return {};
        lines.push_back(std::move(line));
    }
    return lines;
}

bool ZQDesktopEntry::ExpandArgument(const std::string& argument, const std::vector<std::string>& files, bool uris,
                                    std::vector<std::string>& out) const
{
    const auto asGiven = [uris](const std::string& file) { return uris ? FileUri(file) : file; };
    // %F or %U standing alone becomes one argument per file, possibly none.
    if (IsListCode(argument)) {
        for (const std::string& file : files)
            out.push_back(asGiven(file));
        return true;
    }
    // %i alone gives the two arguments --icon and the icon name, or no argument when the entry has
    // no icon.
    if (argument == "%i") {
        if (!m_icon.empty()) {
            out.push_back("--icon");
            out.push_back(m_icon);
        }
        return true;
    }
    // A code that stands alone for a file that is not there, or one that
    // is no longer used, leaves no empty argument behind.
    static const std::string kDeprecated[] = {"%d", "%D", "%n", "%N", "%v", "%m"};
    if (((argument == "%f" || argument == "%u") && files.empty()) ||
        std::find(std::begin(kDeprecated), std::end(kDeprecated), argument) != std::end(kDeprecated))
        return true;
    std::string expanded;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%') {
            expanded += argument[i];
            continue;
        }
        // A % at the very end of an argument is an error and refuses the whole Exec.
        if (i + 1 == argument.size())
            return false;
        switch (argument[++i]) {
        case '%':
            expanded += '%';
            break;
        case 'f':
        case 'u':
            if (!files.empty())
                expanded += asGiven(files.front());
            break;
        case 'c':
            expanded += m_name;
            break;
        case 'k':
            // %k gives the entry file's host path, or nothing for an entry with no location.
            expanded += m_location.IsEmpty() ? std::string() : plat::ToHost(m_location);
            break;
        case 'd':
        case 'D':
        case 'n':
        case 'N':
        case 'v':
        case 'm':
            break;
        default:
            // %F, %U and %i inside a longer argument, or an unknown code.
            return false;
        }
    }
    out.push_back(std::move(expanded));
    return true;
}

bool ZQDesktopEntry::SplitExec(const std::string& exec, std::vector<std::string>& arguments)
{
    arguments.clear();
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Outside quotes, space, tab and newline separate arguments, and a backslash is an
        // ordinary character.
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            continue;
        }
        // Quoted and unquoted runs join into one argument: a"b c"d gives ab cd, and "" alone gives
        // an empty argument.
        inArgument = true;
        if (c != '"') {
            current += c;
            continue;
        }
        // A quoted part: a backslash takes the next character as it is.
        for (++i;; ++i) {
            // An unclosed quote makes the whole Exec invalid.
            if (i == exec.size())
                return false;
            if (exec[i] == '"')
                break;
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            current += exec[i];
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return true;
}

std::string ZQDesktopEntry::FileUri(const std::string& hostPath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : hostPath) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           std::string_view("-._~/").find(c) != std::string_view::npos;
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}
