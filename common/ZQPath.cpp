/*
 * ZQPath holds a backslash-separated path text in drive ("C:\") or UNC ("\\srv\share") form.
 * Text-only members split, join and compare it, ignoring case where they use ZQCaseFold. Others
 * ask the file system through plat's find, attribute and volume calls. Those lookups record the
 * platform error in m_lastError even from const members. m_tag travels with copies and moves and
 * is reset to 0 when a new text is assigned.
 */
#include "common/ZQPath.h"

#include "common/ZQFindHandle.h"
#include "common/text/ZQCaseFold.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Paths are split and joined on this character only; a forward slash is a plain character here.
constexpr char kSep = '\\';
constexpr char kQuote = '"';
// Drive indices 0 to 25 stand for A to Z.
constexpr int kDriveCount = 26;
constexpr const char* kBlanks = " \t\n\v\f\r";

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && ZQCaseFold::Equal(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The file-name part of a text for splitting into title and extension: the
// extension starts at the last dot of the name, so ".profile" is all
// extension and has an empty title.
struct SplitName {
    // Where the file name begins, after the last backslash or after a drive's "X:".
    std::size_t nameStart = 0;
    // The dot that starts the extension, or the text's size when there is none.
    std::size_t extensionStart = 0;
};

SplitName Split(const std::string& text)
{
    SplitName split;
    const std::size_t sep = text.rfind(kSep);
    if (sep != std::string::npos)
        split.nameStart = sep + 1;
    else if (text.size() >= 2 && text[1] == ':')
        split.nameStart = 2;
    const std::size_t dot = text.rfind('.');
    // A dot before the name is no extension: in "C:\a.b\c" the dot is in a folder, so the title is
    // "c".
    split.extensionStart = (dot != std::string::npos && dot >= split.nameStart) ? dot : text.size();
    return split;
}

// A found entry stands for `name` when its long name equals it ignoring
// case or its short name equals it exactly; anything else is what a
// wildcard in the name matched.
bool NamesEntry(const plat::WIN32_FIND_DATA& data, const std::string& name)
{
    if (ZQCaseFold::Equal(data.cFileName, name))
        return true;
    return !data.cAlternateFileName.empty() && data.cAlternateFileName == name;
}

bool IsDirectoryEntry(const plat::WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entry of `dir` that stands for `name`, into `data`. A name ending in
// a dot also matches the name without it ("a." finds "a" too), and names
// differing only in case match each other, so the search goes on until it
// meets the entry named exactly; failing that, the first named but for case.
bool FindEntryNamed(const std::string& dir, const std::string& name, plat::WIN32_FIND_DATA& data)
{
    // The name is a search pattern, so wildcards in it match several entries, each visited below.
    const ZQFindHandle find(ZQPath::Join(dir, name), data);
    if (!find.IsValid())
        return false;
    std::optional<plat::WIN32_FIND_DATA> caseOnly;
    do {
        if (data.cFileName == name)
            return true;
        // Only the first case-insensitive match is remembered; an exact match found later still
        // wins.
        if (!caseOnly && NamesEntry(data, name))
            caseOnly = data;
    } while (find.Next(data));
    if (caseOnly)
        data = *caseOnly;
    return caseOnly.has_value();
}

// What the system can run here is an ELF program or a script with an
// interpreter line. The executable bit is not visible through plat, so the
// first bytes decide.
bool LooksExecutable(const std::string& path)
{
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    // Directories and paths that cannot be examined are never executable.
    if (attributes == plat::INVALID_FILE_ATTRIBUTES || (attributes & plat::FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (file == plat::INVALID_HANDLE_VALUE)
        return false;
    char head[4] = {};
    plat::DWORD read = 0;
    const bool ok = plat::ReadFile(file, head, sizeof head, &read) != plat::FALSE;
    plat::CloseHandle(file);
    if (!ok)
        return false;
    // read may be under 4 for a short file, so a two-byte "#!" file still counts.
    const std::string magic(head, read);
    return magic == "\x7f" "ELF" || magic.starts_with("#!");
}

}  // namespace

ZQPath::ZQPath(const char* text) : m_text(text ? text : "") {}

ZQPath::ZQPath(const std::string& text) : m_text(text) {}

ZQPath::ZQPath(std::string&& text) : m_text(std::move(text)) {}

// 0 gives "A:\" and 2 gives "C:\"; an index outside 0 to 25 leaves an empty path.
ZQPath::ZQPath(int drive)
{
    SetDrive(drive);
}

ZQPath::ZQPath(const std::string& dir, const std::string& name) : m_text(dir)
{
    Append(name);
}

// m_tag is copied with the text; assigning a plain text resets it to 0 instead.
ZQPath::ZQPath(const ZQPath& other) : m_text(other.m_text), m_tag(other.m_tag) {}

ZQPath::ZQPath(ZQPath&& other) noexcept : m_text(std::move(other.m_text)), m_tag(other.m_tag) {}

ZQPath& ZQPath::operator=(const ZQPath& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_tag = other.m_tag;
    }
    return *this;
}

ZQPath& ZQPath::operator=(ZQPath&& other) noexcept
{
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_tag = other.m_tag;
    }
    return *this;
}

ZQPath& ZQPath::operator=(const char* text)
{
    m_text = text ? text : "";
    m_tag = 0;
    return *this;
}

ZQPath& ZQPath::operator=(const std::string& text)
{
    m_text = text;
    m_tag = 0;
    return *this;
}

void ZQPath::SetDrive(int drive)
{
    m_tag = 0;
    m_text.clear();
    if (drive >= 0 && drive < kDriveCount) {
        m_text += static_cast<char>('A' + drive);
        m_text += ":\\";
    }
}

// Appends raw text with no separator and keeps m_tag.
ZQPath& ZQPath::operator+=(const std::string& text)
{
    m_text += text;
    return *this;
}

std::string ZQPath::Join(const std::string& dir, const std::string& name)
{
    // An empty dir gives the name alone, with no leading separator. Join(dir, {}) adds one
    // trailing backslash: "C:\a" becomes "C:\a\", while "C:\a\" stays.
    if (dir.empty())
        return name;
    std::string joined = dir;
    if (joined.back() != kSep)
        joined += kSep;
    joined += name;
    return joined;
}

std::string ZQPath::Append(const std::string& name)
{
    m_text = Join(m_text, name);
    return m_text;
}

std::string ZQPath::AddExtension(const std::string& extension)
{
    if (extension.empty())
        return m_text;
    // One trailing dot is dropped and a leading dot on the extension is not doubled, so "a." with
    // "txt" or ".txt" gives "a.txt".
    if (!m_text.empty() && m_text.back() == '.')
        m_text.pop_back();
    if (extension.front() != '.')
        m_text += '.';
    m_text += extension;
    return m_text;
}

std::string ZQPath::GetRoot() const
{
    // A share's root is "\\srv\share" without the backslash after it; a server alone, "\\srv" or
    // "\\srv\", is its own root.
    if (IsUNC()) {
        if (IsServer())
            return m_text;
        // IsServer being false means a backslash follows the server, so afterServer is a real
        // position.
        const std::size_t afterServer = m_text.find(kSep, 2);
        const std::size_t afterShare = m_text.find(kSep, afterServer + 1);
        return afterShare == std::string::npos ? m_text : m_text.substr(0, afterShare);
    }
    // Texts of two characters or fewer, such as "C:" or "a", are their own root.
    if (m_text.size() <= 2)
        return m_text;
    // A drive root comes back uppercase with its backslash: "c:\x" gives "C:\". A relative text or
    // "C:a" has no root.
    if (m_text[1] == ':' && m_text[2] == kSep)
        return std::string{ZQCaseFold::ToUpper(m_text[0])} + ":\\";
    return {};
}

int ZQPath::GetDriveIndex() const
{
    if (m_text.empty() || IsUNC())
        return -1;
    // The first character is read as the drive letter: "d:\x" gives 3.
    return static_cast<unsigned char>(ZQCaseFold::ToUpper(m_text[0])) - 'A';
}

char ZQPath::GetDriveLetter() const
{
    if (m_text.empty() || IsUNC())
        return ' ';
    return ZQCaseFold::ToUpper(m_text[0]);
}

std::string ZQPath::GetServerName() const
{
    if (!IsUNC())
        return {};
    const std::size_t end = m_text.find(kSep, 2);
    // The server is the text between the leading "\\" and the next backslash: "\\srv\share" gives
    // "srv".
    return m_text.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

std::string ZQPath::GetShareName() const
{
    if (!IsUNC())
        return {};
    const std::size_t afterServer = m_text.find(kSep, 2);
    if (afterServer == std::string::npos)
        return {};
    const std::size_t end = m_text.find(kSep, afterServer + 1);
    return m_text.substr(afterServer + 1, end == std::string::npos ? std::string::npos : end - afterServer - 1);
}

std::string ZQPath::GetFileName() const
{
    // Roots have no file name, so "C:\" and "\\srv\share" give "".
    if (IsRoot())
        return {};
    // Quotes are taken off first, so a quoted "C:\a b.txt" gives a b.txt.
    ZQPath unquoted(m_text);
    unquoted.Unquote();
    const std::string& text = unquoted.m_text;
    const std::size_t sep = text.rfind(kSep);
    return sep == std::string::npos ? text : text.substr(sep + 1);
}

std::string ZQPath::GetTitle() const
{
    const SplitName split = Split(m_text);
    return m_text.substr(split.nameStart, split.extensionStart - split.nameStart);
}

std::string ZQPath::GetExtension() const
{
    const std::string name = GetFileName();
    const std::size_t dot = name.rfind('.');
    // Gives the text after the name's last dot, without the dot: "a.tar.gz" gives "gz".
    return dot == std::string::npos ? std::string{} : name.substr(dot + 1);
}

bool ZQPath::HasExtension(const std::string& extension) const
{
    return ZQCaseFold::Equal(GetExtension(), extension);
}

ZQPath ZQPath::GetParent() const
{
    ZQPath parent(*this);
    parent.RemoveFileName();
    return parent;
}

std::string ZQPath::GetNextComponent(std::size_t& position) const
{
    // The first call on an absolute path returns the whole root and moves past it and one
    // separator. "C:\a\b" yields "C:\", "a", "b", then "" at the end; "\\srv\share\x" yields
    // "\\srv\share", then "x".
    if (position == 0 && IsAbsolute()) {
        std::string root = GetRoot();
        position = root.size();
        if (position < m_text.size() && m_text[position] == kSep)
            ++position;
        return root;
    }
    if (position >= m_text.size())
        return {};
    const std::size_t sep = m_text.find(kSep, position);
    const std::size_t end = sep == std::string::npos ? m_text.size() : sep;
    std::string component = m_text.substr(position, end - position);
    position = sep == std::string::npos ? m_text.size() : sep + 1;
    return component;
}

std::string ZQPath::GetAbbreviated() const
{
    if (IsRoot())
        return m_text;
    const std::string root = GetRoot();
    const std::string name = GetFileName();
    // "C:\a\b\c.txt" becomes "C:\...c.txt"; a name directly under the root is returned as it is.
    if (IsSameDirText(Join(root, name)))
        return m_text;
    return root + "..." + name;
}

std::string ZQPath::RemoveFileName()
{
    const std::string name = GetFileName();
    if (!name.empty()) {
        // The name is cut by its length from the end, then the separator before it: "C:\a\b"
        // becomes "C:\a". "C:\a" becomes "C:\", since a root keeps its backslash.
        m_text.resize(m_text.size() - name.size());
        RemoveTrailingBackslash();
    }
    return m_text;
}

void ZQPath::RemoveExtension()
{
    m_text.resize(Split(m_text).extensionStart);
}

std::string ZQPath::RemovePrefix(const std::string& dir)
{
    // The dir is matched with a trailing backslash and with case: "C:\a\b" less "C:\a" gives "b",
    // while "C:\ab" is left alone.
    const std::string prefix = Join(dir, {});
    if (m_text.starts_with(prefix))
        m_text.erase(0, prefix.size());
    return m_text;
}

void ZQPath::MakeRoot()
{
    m_text = GetRoot();
}

void ZQPath::Replace(char oldChar, char newChar)
{
    for (char& c : m_text) {
        if (c == oldChar)
            c = newChar;
    }
}

void ZQPath::RemoveTrailingBackslash()
{
    // Roots keep their backslash, and so does a lone "\".
    if (IsRoot())
        return;
    if (m_text.size() > 1 && m_text.back() == kSep)
        m_text.pop_back();
}

bool ZQPath::Unquote()
{
    bool removed = false;
    // One quote at each end is removed independently, so an unbalanced leading quote is removed on
    // its own.
    if (!m_text.empty() && m_text.front() == kQuote) {
        m_text.erase(0, 1);
        removed = true;
    }
    if (!m_text.empty() && m_text.back() == kQuote) {
        m_text.pop_back();
        removed = true;
    }
    return removed;
}

bool ZQPath::QuoteIfNeeded()
{
    const std::size_t first = m_text.find_first_not_of(kBlanks);
    // An all-blank text is cleared and reported as unquoted.
    if (first == std::string::npos) {
        m_text.clear();
        return false;
    }
    // A text that already starts with a quote after its blanks is kept whole, blanks included.
    if (m_text[first] == kQuote)
        return true;
    const std::size_t last = m_text.find_last_not_of(kBlanks);
    // Blanks at both ends are trimmed before the test, so "  a b " becomes a quoted "a b" and "
    // ab " becomes "ab".
    m_text = m_text.substr(first, last - first + 1);
    if (!NeedsQuotes(m_text))
        return false;
    m_text = kQuote + m_text + kQuote;
    return true;
}

bool ZQPath::ResolveDriveRelative(const std::string& dir)
{
    if (!IsDriveRelative())
        return false;
    // "C:foo" with dir "D:\x" gives "D:\x\foo"; "C:" alone gives dir.
    const std::string rest = m_text.substr(2);
    m_text = dir;
    if (!rest.empty())
        Append(rest);
    return true;
}

bool ZQPath::Navigate(const std::string& relative)
{
    const ZQPath steps(relative);
    if (steps.IsAbsolute())
        return false;
    std::size_t position = 0;
    // A leading backslash starts from this path's root: "\x" on "C:\a\b" gives "C:\x".
    if (!relative.empty() && relative.front() == kSep) {
        MakeRoot();
        position = 1;
    }
    for (;;) {
        const std::string component = steps.GetNextComponent(position);
        if (component.empty())
            return true;
        // A name made only of dots climbs one level fewer than its dots: "." stays, ".." climbs
        // once, "..." twice.
        if (component.find_first_not_of('.') == std::string::npos) {
            for (std::size_t up = 1; up < component.size(); ++up)
                RemoveFileName();
        } else if (component.front() == '.') {
            // Any other name starting with a dot stops the walk with false, and the steps before
            // it stay applied.
            return false;
        } else {
            Append(component);
        }
    }
}

void ZQPath::ResolveDotNames()
{
    // "C:a" counts as absolute but has no root to climb to.
    const std::size_t rootLength = IsAbsolute() ? GetRoot().size() : 0;
    if (rootLength == 0)
        return;
    // Where each name kept so far starts and ends: ".." forgets the last
    // one, so no text is cut or searched again however many climb.
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    // The "<=" lets the loop see the text after the last backslash, which is empty and dropped
    // when the path ends in one: "C:\a\b\..\.\c\" becomes "C:\a\c".
    for (std::size_t start = rootLength; start <= m_text.size();) {
        std::size_t end = m_text.find(kSep, start);
        if (end == std::string::npos)
            end = m_text.size();
        const std::string_view name(m_text.data() + start, end - start);
        if (name == "..") {
            // ".." at the root is ignored: "C:\..\a" gives "C:\a".
            if (!kept.empty())
                kept.pop_back();
        } else if (!name.empty() && name != ".") {
            kept.emplace_back(start, end);
        }
        start = end + 1;
    }
    std::string resolved = m_text.substr(0, rootLength);
    for (const auto& [start, end] : kept) {
        if (resolved.back() != kSep)
            resolved += kSep;
        resolved.append(m_text, start, end - start);
    }
    m_text = std::move(resolved);
}

ZQPath ZQPath::MakeRealCase()
{
    if (IsUNC())
        return *this;
    // "." and ".." are no entries to look up: a search for ".." answers
    // ".", and the walk would go on below the wrong folder.
    ResolveDotNames();
    ZQPath result(ZQCaseFold::ToUpper(GetRoot()));
    // A trailing backslash makes the last name end in a separator too, so the loop below handles
    // it like the others.
    Append({});
    // Each name is looked up under the real-case result so far: on a
    // case-sensitive volume the typed parent may not exist as typed.
    std::size_t start = result.m_text.size();
    for (std::size_t sep = m_text.find(kSep, start); sep != std::string::npos; sep = m_text.find(kSep, start)) {
        const std::string name = m_text.substr(start, sep - start);
        plat::WIN32_FIND_DATA data;
        // The walk stops at the first name that is not found.
        if (!FindEntryNamed(result.m_text, name, data))
            break;
        // Each found name is added as the volume stores it: "c:\data\logs" becomes "C:\Data\Logs"
        // when so stored.
        result.Append(data.cFileName);
        start = sep + 1;
    }
    m_text = result.m_text;
    return *this;
}

ZQPath ZQPath::MakeShortPath()
{
    m_text = GetShortPath().m_text;
    return *this;
}

ZQPath ZQPath::MakeLongPath()
{
    m_text = GetLongPath().m_text;
    return *this;
}

bool ZQPath::ClimbToExistingDir()
{
    if (IsServer())
        return false;
    // "C:\gone\" would otherwise lose nothing per step and never climb.
    RemoveTrailingBackslash();
    bool climbed = false;
    while (!IsRoot() && !IsDirectory()) {
        const std::size_t before = m_text.size();
        RemoveFileName();
        // A step that removes nothing ends the loop, as for a relative text already cut to "".
        if (m_text.size() == before)
            break;
        climbed = true;
    }
    // True when at least one name was removed: "C:\a\gone\x" with C:\a present becomes "C:\a".
    return climbed;
}

bool ZQPath::IsUNC() const
{
    return m_text.size() >= 2 && m_text[0] == kSep && m_text[1] == kSep;
}

bool ZQPath::IsServer() const
{
    if (!IsUNC())
        return false;
    const std::size_t sep = m_text.find(kSep, 2);
    // "\\srv" and "\\srv\" are servers; "\\srv\share" is not.
    return sep == std::string::npos || sep == m_text.size() - 1;
}

bool ZQPath::IsAbsolute() const
{
    // More than two characters are needed: "C:" is not absolute but "C:a" is.
    return m_text.size() > 2 && (m_text[1] == ':' || IsUNC());
}

bool ZQPath::IsDriveRelative() const
{
    if (m_text.size() == 2)
        return m_text[1] == ':';
    // "C:" alone and "C:a" are drive-relative; "C:\a" is not.
    return m_text.size() > 2 && IsAsciiLetter(m_text[0]) && m_text[1] == ':' && m_text[2] != kSep;
}

bool ZQPath::IsRoot() const
{
    // The text must be no longer than its root plus one backslash. "C:", "C:\" and "\\srv\share\"
    // pass this test and "C:\a" does not. "C:" passes because its root "C:" joins to "C:\".
    const std::string root = Join(GetRoot(), {});
    if (root.size() < m_text.size())
        return false;
    return IsUNC() || (root.size() >= 3 && root[1] == ':' && root[2] == kSep);
}

bool ZQPath::HasTrailingBackslash() const
{
    return !m_text.empty() && m_text.back() == kSep;
}

bool ZQPath::NeedsQuotes(const std::string& text)
{
    return text.find_first_of(" &()[]{}^=;!'+,`~") != std::string::npos;
}

bool ZQPath::EndsWith(const std::string& text, bool ignoreCase) const
{
    if (text.size() > m_text.size())
        return false;
    const std::string tail = m_text.substr(m_text.size() - text.size());
    return ignoreCase ? ZQCaseFold::Equal(tail, text) : tail == text;
}

bool ZQPath::IsSameDir(const ZQPath& other) const
{
    return IsSameDirText(other.m_text);
}

bool ZQPath::IsSameDirText(const std::string& text) const
{
    // Both sides get one trailing backslash and are compared ignoring case, so "C:\a" and "c:\A\"
    // are the same folder.
    return ZQCaseFold::Equal(Join(m_text, {}), Join(text, {}));
}

bool ZQPath::IsOtherDir(const std::string& text) const
{
    return !IsSameDirText(text);
}

bool ZQPath::Contains(const std::string& path) const
{
    if (m_text.empty() || path.empty())
        return false;
    // A path is contained when it starts with this folder at a name boundary: "C:\a" contains
    // "C:\a\b" and itself, but not "C:\ab".
    return StartsWithNoCase(Join(path, {}), Join(m_text, {}));
}

bool ZQPath::IsInside(const std::string& dir) const
{
    // The converse test; an empty dir joins to "" and so holds every path.
    return StartsWithNoCase(Join(m_text, {}), Join(dir, {}));
}

bool ZQPath::IsDirectory() const
{
    return FindOfKind(true);
}

bool ZQPath::IsFile() const
{
    return FindOfKind(false);
}

bool ZQPath::FindOfKind(bool directory) const
{
    const std::string name = GetFileName();
    plat::WIN32_FIND_DATA data;
    // m_text itself is the search pattern, so a wildcard in it can match several entries.
    const ZQFindHandle find(m_text, data);
    if (!find.IsValid()) {
        m_lastError = plat::GetLastError();
        return false;
    }
    // Entries of the wrong kind alone mean the name is taken by the other kind.
    const plat::DWORD wrongKind = directory ? plat::ERROR_FILE_EXISTS : plat::ERROR_DIRECTORY;
    // Skips to the first entry of the wanted kind; when there is none, only the other kind holds
    // the name.
    while (IsDirectoryEntry(data) != directory) {
        if (!find.Next(data)) {
            m_lastError = wrongKind;
            plat::SetLastError(m_lastError);
            return false;
        }
    }
    // Only that first entry of the wanted kind is checked against the name.
    if (!NamesEntry(data, name)) {
        m_lastError = wrongKind;
        plat::SetLastError(m_lastError);
        return false;
    }
    // Only a found directory records success; a found file leaves m_lastError as it was.
    if (directory) {
        m_lastError = plat::ERROR_SUCCESS;
        plat::SetLastError(m_lastError);
    }
    return true;
}

bool ZQPath::Exists() const
{
    if (m_text.empty())
        return false;
    if (IsUNC())
        return NetworkExists();
    if (IsRoot()) {
        const int drive = GetDriveIndex();
        // A root is checked in the drive bitmask: bit 2 set means C: is present.
        const bool known = drive >= 0 && drive < kDriveCount && ((plat::GetLogicalDrives() >> drive) & 1) != 0;
        m_lastError = known ? plat::ERROR_SUCCESS : plat::ERROR_INVALID_DRIVE;
        return known;
    }
    const std::string name = GetFileName();
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(m_text, data);
    if (!find.IsValid()) {
        m_lastError = plat::GetLastError();
        return false;
    }
    m_lastError = plat::ERROR_SUCCESS;
    do {
        if (NamesEntry(data, name))
            return true;
    } while (find.Next(data));
    // Only other names matched a wildcard in the text.
    m_lastError = plat::ERROR_FILE_NOT_FOUND;
    plat::SetLastError(m_lastError);
    return false;
}

bool ZQPath::NetworkExists() const
{
    if (IsServer()) {
        ZQPath server(m_text);
        server.RemoveTrailingBackslash();
        // A server exists when it lists at least one share.
        const bool known = !plat::ListServerShares(server.m_text).empty();
        m_lastError = known ? plat::ERROR_SUCCESS : plat::ERROR_BAD_NETPATH;
        return known;
    }
    const bool found = plat::GetFileAttributes(m_text) != plat::INVALID_FILE_ATTRIBUTES;
    m_lastError = found ? plat::ERROR_SUCCESS : plat::GetLastError();
    return found;
}

bool ZQPath::IsExecutable() const
{
    // Both extensions are compared ignoring case; any other file is judged by its first bytes.
    return HasExtension("SCR") || HasExtension("PIF") || LooksExecutable(m_text);
}

std::string ZQPath::GetFileSystemName() const
{
    plat::VolumeInformation info;
    if (!plat::GetVolumeInformation(GetRoot(), &info))
        return {};
    return info.fileSystemName;
}

bool ZQPath::IsNTFS() const
{
    // Journaling POSIX file systems, tmpfs and network shares behave as NTFS does.
    return plat::FileSystemFamily(GetRoot()) == "NTFS";
}

ZQPath ZQPath::GetShortPath() const
{
    return ZQPath(plat::GetShortPathName(m_text));
}

ZQPath ZQPath::GetLongPath() const
{
    std::size_t position = 0;
    // The first component is the root for an absolute path, else the first name as typed.
    ZQPath result(GetNextComponent(position));
    for (std::string component = GetNextComponent(position); !component.empty();
         component = GetNextComponent(position)) {
        plat::WIN32_FIND_DATA data;
        const ZQFindHandle find(Join(result.m_text, component), data);
        if (!find.IsValid()) {
            m_lastError = plat::GetLastError();
            // A component that cannot be found returns this path unchanged, with the platform
            // error in m_lastError.
            return *this;
        }
        // A matching entry adds the name the volume stores for it.
        if (NamesEntry(data, component))
            result.Append(data.cFileName);
    }
    return result;
}

ZQPath ZQPath::SetSpecialFolder(int csidl)
{
    // Returns a new path from the folder the platform reports; this object's text is neither read
    // nor changed.
    return ZQPath(plat::GetSpecialFolderPath(csidl));
}

ZQPath ZQPath::SetDesktopDir() { return SetSpecialFolder(plat::CSIDL_DESKTOPDIRECTORY); }
ZQPath ZQPath::SetStartupDir() { return SetSpecialFolder(plat::CSIDL_STARTUP); }
ZQPath ZQPath::SetStartMenuDir() { return SetSpecialFolder(plat::CSIDL_STARTMENU); }
ZQPath ZQPath::SetProgramsDir() { return SetSpecialFolder(plat::CSIDL_PROGRAMS); }
ZQPath ZQPath::SetRecentDir() { return SetSpecialFolder(plat::CSIDL_RECENT); }
ZQPath ZQPath::SetFontsDir() { return SetSpecialFolder(plat::CSIDL_FONTS); }
ZQPath ZQPath::SetCommonDesktopDir() { return SetSpecialFolder(plat::CSIDL_COMMON_DESKTOPDIRECTORY); }
ZQPath ZQPath::SetCommonStartMenuDir() { return SetSpecialFolder(plat::CSIDL_COMMON_STARTMENU); }
ZQPath ZQPath::SetCommonProgramsDir() { return SetSpecialFolder(plat::CSIDL_COMMON_PROGRAMS); }
ZQPath ZQPath::SetCommonStartupDir() { return SetSpecialFolder(plat::CSIDL_COMMON_STARTUP); }
ZQPath ZQPath::SetFavoritesDir() { return SetSpecialFolder(plat::CSIDL_FAVORITES); }
ZQPath ZQPath::SetSendToDir() { return SetSpecialFolder(plat::CSIDL_SENDTO); }
ZQPath ZQPath::SetPersonalDir() { return SetSpecialFolder(plat::CSIDL_PERSONAL); }
ZQPath ZQPath::SetCookiesDir() { return SetSpecialFolder(plat::CSIDL_COOKIES); }
ZQPath ZQPath::SetHistoryDir() { return SetSpecialFolder(plat::CSIDL_HISTORY); }

ZQPath ZQPath::SetTempDir()
{
    ZQPath dir(plat::GetTempPath());
    // An empty answer is returned as it is; otherwise the case is made real and a trailing
    // backslash dropped.
    if (dir.IsEmpty())
        return dir;
    dir.MakeRealCase();
    dir.RemoveTrailingBackslash();
    return dir;
}

ZQPath ZQPath::SetWindowsDir()
{
    ZQPath dir(plat::GetWindowsDirectory());
    if (!dir.IsEmpty())
        dir.MakeRealCase();
    return dir;
}

ZQPath ZQPath::SetSystemDir()
{
    ZQPath dir(plat::GetSystemDirectory());
    if (!dir.IsEmpty())
        dir.MakeRealCase();
    return dir;
}

ZQPath operator+(const ZQPath& a, const ZQPath& b)
{
    // Plain concatenation with no separator: "C:\a" + "b" gives "C:\ab"; Join or Append add one.
    return ZQPath(a.GetText() + b.GetText());
}

ZQPath operator+(const ZQPath& a, const std::string& b)
{
    return ZQPath(a.GetText() + b);
}

ZQPath operator+(const std::string& a, const ZQPath& b)
{
    return ZQPath(a + b.GetText());
}

ZQPath operator+(const ZQPath& a, const char* b)
{
    // A null pointer counts as "".
    return ZQPath(a.GetText() + (b ? b : ""));
}

ZQPath operator+(const char* a, const ZQPath& b)
{
    return ZQPath((a ? a : "") + b.GetText());
}
