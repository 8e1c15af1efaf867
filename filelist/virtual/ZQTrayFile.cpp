/*
 * Reads, parses, formats and rewrites tray files. Bytes are split into ZQTrayFileLine records that
 * keep each line's own ending, so Join gives back the same bytes for lines nobody changed;
 * ParseLine turns one such line into a path and a comment. Reading goes through ReadRegularFile,
 * which checks the file kind before opening, and ReadLines retries it on sharing and lock
 * violations. Save and Change take the tray's change lock first and then replace the whole file.
 * Change reads the current lines under that lock, so lines another writer saved before it got the
 * lock are kept.
 */
#include "filelist/virtual/ZQTrayFile.h"

#include "common/ZQClock.h"
#include "common/text/ZQCodec.h"
#include "platform/FileApi.h"
#include "platform/FileKindApi.h"
#include "platform/FileLockApi.h"
#include "platform/LastError.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view kCommentMark = "//";
constexpr std::string_view kIdeographicBlank = "\xE3\x80\x80";
constexpr std::string_view kCrLf = "\r\n";
// ReadLines makes at most kReadAttempts tries and sleeps kReadRetryMs only between them: ten tries
// are nine waits, about 90 ms in all.
constexpr int kReadAttempts = 10;
constexpr plat::DWORD kReadRetryMs = 10;
/// How much of a tray one read call takes.
constexpr std::uint64_t kReadChunk = 1u << 20;

// A lone '\r' counts as a blank, so a stray carriage return at either end of a line is trimmed
// along with spaces and tabs.
bool StartsWithBlank(std::string_view text)
{
    return text.starts_with(' ') || text.starts_with('\t') || text.starts_with('\r') ||
           text.starts_with(kIdeographicBlank);
}

bool EndsWithBlank(std::string_view text)
{
    return text.ends_with(' ') || text.ends_with('\t') || text.ends_with('\r') || text.ends_with(kIdeographicBlank);
}

// "　a b \r" ⇒ "a b".
std::string_view Trim(std::string_view text)
{
    // kIdeographicBlank is more than one byte, so it is removed whole; every other blank is
    // removed one byte at a time.
    while (StartsWithBlank(text))
        text.remove_prefix(text.starts_with(kIdeographicBlank) ? kIdeographicBlank.size() : 1);
    while (EndsWithBlank(text))
        text.remove_suffix(text.ends_with(kIdeographicBlank) ? kIdeographicBlank.size() : 1);
    return text;
}

// Save and Change treat a ChangeLock that tests false as the lock not being had. The handle is
// closed when the ChangeLock leaves scope, after their write has returned.
struct LockCloser {
    void operator()(plat::HANDLE lock) const { plat::CloseHandle(lock); }
};
using ChangeLock = std::unique_ptr<void, LockCloser>;

ChangeLock LockTray(const ZQPath& file)
{
    return ChangeLock(plat::LockFileForChange(file.GetText(), ZQTrayFile::kLockWaitMs));
}

struct FileCloser {
    void operator()(plat::HANDLE file) const { plat::CloseHandle(file); }
};
using OpenFile = std::unique_ptr<void, FileCloser>;

// The bytes of the regular file `file`, at most `maxBytes` of them. A pipe
// or a device is looked at, never opened: opening one to read can wait for
// ever. A file that shrinks while it is read gives what it still held.
bool ReadRegularFile(const ZQPath& file, std::uint64_t maxBytes, std::string& bytes)
{
    // The kind is asked by path before anything is opened. kNone returns false without setting an
    // error here, while a directory or any other kind reports access denied.
    switch (plat::GetFileKind(file.GetText())) {
    case plat::FileKind::kNone:
        return false;
    case plat::FileKind::kRegular:
        break;
    case plat::FileKind::kDirectory:
    case plat::FileKind::kOther:
        plat::SetLastError(plat::ERROR_ACCESS_DENIED);
        return false;
    }
    // CreateFile refuses anything but a regular file without waiting, also
    // one put in the file's place since it was looked at.
    const plat::HANDLE handle = plat::CreateFile(file.GetText(), plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (handle == plat::INVALID_HANDLE_VALUE)
        return false;
    const OpenFile opened(handle);
    plat::LONGLONG size = 0;
    if (!plat::GetFileSizeEx(opened.get(), &size))
        return false;
    // The size is checked before any memory is taken, so a tray over maxBytes fails with
    // ERROR_FILE_TOO_LARGE without being read.
    if (static_cast<std::uint64_t>(size) > maxBytes) {
        plat::SetLastError(plat::ERROR_FILE_TOO_LARGE);
        return false;
    }
    std::string read(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < read.size()) {
        // Each read takes at most kReadChunk bytes, which keeps the count within a DWORD. A 2.5
        // MiB file takes three reads: 1 MiB, 1 MiB and 0.5 MiB.
        const auto chunk = static_cast<plat::DWORD>(std::min<std::uint64_t>(read.size() - done, kReadChunk));
        plat::DWORD got = 0;
        if (!plat::ReadFile(opened.get(), read.data() + done, chunk, &got))
            return false;
        done += got;
        // A short read means the file ended sooner than its size said. The bytes read so far are
        // kept, and the string is cut to them below.
        if (got < chunk)
            break;
    }
    read.resize(done);
    bytes = std::move(read);
    return true;
}

// "12345678" ⇒ "12,345,678".
std::string Grouped(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Commas go in from the right, every three digits. For "12345678" the first comma goes in at
    // 5, the next at 2, giving "12,345,678".
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

// Bytes ending in '\n' give no empty last line, and empty input gives no lines at all; only a last
// line without '\n' gets End::kNone.
ZQTrayFile::Lines ZQTrayFile::Split(std::string_view bytes)
{
    Lines lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back({std::string(bytes), ZQTrayFileLine::End::kNone});
            break;
        }
        // Only a CR right before the LF makes a CRLF ending; a CR anywhere else stays in the text.
        const bool crlf = end > 0 && bytes[end - 1] == '\r';
        lines.push_back({std::string(bytes.substr(0, crlf ? end - 1 : end)),
                         crlf ? ZQTrayFileLine::End::kCrLf : ZQTrayFileLine::End::kLf});
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string ZQTrayFile::Join(const Lines& lines)
{
    std::size_t size = 0;
    for (const ZQTrayFileLine& line : lines)
        size += line.text.size() + kCrLf.size();
    std::string bytes;
    bytes.reserve(size);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const ZQTrayFileLine& line = lines[index];
        bytes += line.text;
        // Each line keeps its own LF or CRLF. A line without an end gets CRLF only when another
        // line follows it, so a file that ended without a line break still does.
        if (line.end == ZQTrayFileLine::End::kLf)
            bytes += '\n';
        else if (line.end == ZQTrayFileLine::End::kCrLf || index + 1 < lines.size())
            bytes += kCrLf;
    }
    return bytes;
}

std::optional<ZQTrayLine> ZQTrayFile::ParseLine(std::string_view text)
{
    // Decoding is done line by line and before trimming, so a line in another encoding is read on
    // its own.
    const std::string decoded = ZQCodec::DecodeFileText(text);
    const std::string_view line = Trim(decoded);
    if (line.empty())
        return std::nullopt;
    // Only the first "//" splits the line: "C:\a //x //y" gives the path "C:\a" and the comment "x
    // //y".
    const std::size_t mark = line.find(kCommentMark);
    if (mark == std::string_view::npos)
        return ZQTrayLine{std::string(line), {}};
    return ZQTrayLine{std::string(Trim(line.substr(0, mark))),
                      std::string(Trim(line.substr(mark + kCommentMark.size())))};
}

ZQTrayFileLine ZQTrayFile::FormatLine(const ZQTrayLine& line)
{
    ZQTrayFileLine formatted{line.path, ZQTrayFileLine::End::kCrLf};
    // A comment cannot hold a line break either; one would start a line of
    // its own.
    const std::string_view comment = std::string_view(line.comment).substr(0, line.comment.find_first_of("\r\n"));
    if (!comment.empty()) {
        formatted.text += " //";
        formatted.text += comment;
    }
    return formatted;
}

std::vector<ZQTrayLine> ZQTrayFile::Parse(std::string_view bytes)
{
    std::vector<ZQTrayLine> lines;
    // Parsing stops at the first line that is empty once trimmed; nothing after that line is
    // returned.
    for (const ZQTrayFileLine& line : Split(bytes)) {
        std::optional<ZQTrayLine> parsed = ParseLine(line.text);
        if (!parsed)
            break;
        lines.push_back(std::move(*parsed));
    }
    return lines;
}

std::string ZQTrayFile::Format(const std::vector<ZQTrayLine>& lines)
{
    Lines formatted;
    for (const ZQTrayLine& line : lines) {
        if (CanHold(line.path))
            formatted.push_back(FormatLine(line));
    }
    return Join(formatted);
}

bool ZQTrayFile::CanHold(const std::string& path)
{
    // The length check after Trim refuses a path with a blank at either end, since ParseLine would
    // trim the blank off and read back a different path.
    return !path.empty() && path.find_first_of("\r\n") == std::string::npos &&
           path.find(kCommentMark) == std::string::npos && Trim(path).size() == path.size();
}

std::optional<std::string> ZQTrayFile::EntryName(const std::string& line)
{
    // A relative line would depend on the current directory; a wildcard
    // names whatever matches it; a NUL would end the name early.
    if (line.find_first_of(std::string_view("*?\0", 3)) != std::string::npos)
        return std::nullopt;
    // The system takes both separators, so both count here: "C:/d/." is
    // C:\d as much as "C:\d\." is.
    std::string text = line;
    std::replace(text.begin(), text.end(), '/', '\\');
    ZQPath path(text);
    if (path.IsRoot()) {
        std::string root = path.GetText();
        // Only ASCII letters are upper-cased, so "c:\" becomes "C:\".
        for (char& c : root)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return root;
    }
    // A path that is not absolute, or one IsDriveRelative accepts, is refused.
    if (!path.IsAbsolute() || path.IsDriveRelative())
        return std::nullopt;
    // Counted before they are applied: ".." at the root would otherwise
    // quietly stay there and name the root.
    int depth = 0;
    // Walks the names after the root and counts the depth. "C:\x\..\.." goes 1, 0, -1 and is
    // refused; "C:\x\..\y" ends at depth 1 and is kept. An empty name from a doubled or trailing
    // separator does not count.
    for (std::size_t start = path.GetRoot().size(); start <= text.size();) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view name(text.data() + start, end - start);
        if (name == "..") {
            if (--depth < 0)
                return std::nullopt;
        } else if (!name.empty() && name != ".") {
            ++depth;
        }
        start = end + 1;
    }
    // Dot names can still reduce a path to its root, as "C:\d\.." does. Such a result goes through
    // EntryName again, so the root is upper-cased.
    path.ResolveDotNames();
    if (path.IsRoot())
        return EntryName(path.GetText());
    return path.GetText();
}

// A line that is empty once trimmed is skipped instead of ending the check, so every non-empty
// line, also one after the list's end, must name an entry.
bool ZQTrayFile::HoldsTray(const Lines& lines)
{
    for (const ZQTrayFileLine& line : lines) {
        const std::optional<ZQTrayLine> parsed = ParseLine(line.text);
        if (parsed && !EntryName(parsed->path))
            return false;
    }
    return true;
}

bool ZQTrayFile::ReadLines(const ZQPath& file, Lines& lines, std::uint64_t maxBytes)
{
    std::string bytes;
    // The error is taken right after the failed read, before the sleep or anything else can change
    // it.
    for (int attempt = 1; !ReadRegularFile(file, maxBytes, bytes); ++attempt) {
        const plat::DWORD error = plat::GetLastError();
        // Only what another program holds for a moment is tried again.
        const bool passing = error == plat::ERROR_SHARING_VIOLATION || error == plat::ERROR_LOCK_VIOLATION;
        if (!passing || attempt == kReadAttempts)
            return false;
        Clock().Sleep(nullptr, kReadRetryMs);
    }
    // `lines` is assigned only after a read has succeeded, so a failure leaves it as the caller
    // had it.
    lines = Split(bytes);
    return true;
}

bool ZQTrayFile::Exists(const ZQPath& file)
{
    return plat::GetFileKind(file.GetText()) != plat::FileKind::kNone;
}

std::string ZQTrayFile::ExplainUnlistable(const ZQPath& file, plat::DWORD error)
{
    const std::string named = "ファイルトレイ「" + file.GetText() + "」";
    // For kNone the message uses the last error as the kind query left it, not `error`.
    switch (plat::GetFileKind(file.GetText())) {
    case plat::FileKind::kDirectory:
    case plat::FileKind::kOther:
        return named + "は通常のファイルではないため、開けません";
    case plat::FileKind::kNone:
        return named + "を開けません: " + plat::FormatMessage(plat::GetLastError());
    case plat::FileKind::kRegular:
        break;
    }
    plat::WIN32_FILE_ATTRIBUTE_DATA data;
    if (plat::GetFileAttributesEx(file.GetText(), &data)) {
        // The size is built from its two 32-bit halves. It is checked before `error`, so a tray
        // that is too large is explained even when `error` is ERROR_SUCCESS.
        const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        if (size > kMaxListedBytes)
            return named + "は" + Grouped(size) + "バイトあり、表示できる大きさ(" + Grouped(kMaxListedBytes) +
                   "バイト)を超えています";
    }
    // A regular file that is small enough, with no error given, has nothing to explain.
    if (error == plat::ERROR_SUCCESS)
        return {};
    return named + "を読めません: " + plat::FormatMessage(error);
}

// Load takes no lock. It parses up to the first empty line, as Parse does, and clears `lines` only
// once the read has succeeded.
bool ZQTrayFile::Load(const ZQPath& file, std::vector<ZQTrayLine>& lines)
{
    Lines read;
    if (!ReadLines(file, read))
        return false;
    lines.clear();
    for (const ZQTrayFileLine& line : read) {
        std::optional<ZQTrayLine> parsed = ParseLine(line.text);
        if (!parsed)
            break;
        lines.push_back(std::move(*parsed));
    }
    return true;
}

bool ZQTrayFile::Save(const ZQPath& file, const std::vector<ZQTrayLine>& lines)
{
    const ChangeLock lock = LockTray(file);
    // Save writes Format's text without reading the file first. Change is the path that keeps
    // lines another writer added.
    return lock && plat::ReplaceFileContents(file, Format(lines)) != 0;
}

bool ZQTrayFile::Change(const ZQPath& file, const std::function<void(Lines& lines)>& change)
{
    const ChangeLock lock = LockTray(file);
    if (!lock)
        return false;
    Lines lines;
    // A missing tray starts with no lines. An existing tray that cannot be read fails the whole
    // change instead of being replaced by what `change` makes of nothing.
    if (Exists(file) && !ReadLines(file, lines))
        return false;
    change(lines);
    // Join writes untouched lines with their own line ends, so only the lines `change` touched
    // differ in bytes.
    return plat::ReplaceFileContents(file, Join(lines)) != 0;
}

bool ZQTrayFile::Append(const ZQPath& file, const std::vector<ZQTrayLine>& lines)
{
    // The new lines are formatted before Change takes the lock; a line CanHold refuses is left
    // out.
    Lines added;
    for (const ZQTrayLine& line : lines) {
        if (CanHold(line.path))
            added.push_back(FormatLine(line));
    }
    return Change(file, [&](Lines& all) {
        // ListEnd is taken from the lines read under the lock, so the new lines go before the
        // empty line that ends the list. With {a, b, "", x} and new c, the result is {a, b, c, "",
        // x}.
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(ListEnd(all)), added.begin(), added.end());
    });
}

// A text that is missing and one whose count is used up both answer false, so each counted
// occurrence is taken once.
bool ZQTrayFile::TakeOne(std::unordered_map<std::string_view, int>& counts, std::string_view text)
{
    const auto found = counts.find(text);
    if (found == counts.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}
