#include "filelist/virtual/ZQTrayFile.h"

#include "common/ZQClock.h"
#include "common/text/ZQCodec.h"
#include "platform/FileApi.h"
#include "platform/FileLockApi.h"

#include <map>
#include <memory>

namespace {

constexpr std::string_view kCommentMark = "//";
constexpr std::string_view kIdeographicBlank = "\xE3\x80\x80";
constexpr int kReadAttempts = 10;
constexpr plat::DWORD kReadRetryMs = 10;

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
    while (StartsWithBlank(text))
        text.remove_prefix(text.starts_with(kIdeographicBlank) ? kIdeographicBlank.size() : 1);
    while (EndsWithBlank(text))
        text.remove_suffix(text.ends_with(kIdeographicBlank) ? kIdeographicBlank.size() : 1);
    return text;
}

ZQTrayLine ParseLine(std::string_view line)
{
    const std::size_t mark = line.find(kCommentMark);
    if (mark == std::string_view::npos)
        return {std::string(line), {}};
    return {std::string(Trim(line.substr(0, mark))), std::string(Trim(line.substr(mark + kCommentMark.size())))};
}

struct LockCloser {
    void operator()(plat::HANDLE lock) const { plat::CloseHandle(lock); }
};
using ChangeLock = std::unique_ptr<void, LockCloser>;

ChangeLock LockTray(const ZQPath& file)
{
    return ChangeLock(plat::LockFileForChange(file.GetText(), ZQTrayFile::kLockWaitMs));
}

/// How often each line occurs.
using LineCounts = std::map<std::pair<std::string, std::string>, int>;

LineCounts Count(const ZQTrayFile::Lines& lines)
{
    LineCounts counts;
    for (const ZQTrayLine& line : lines)
        ++counts[{line.path, line.comment}];
    return counts;
}

/// True the first `counts[line]` times it is asked about a line.
bool TakeOne(LineCounts& counts, const ZQTrayLine& line)
{
    const auto found = counts.find({line.path, line.comment});
    if (found == counts.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}

}  // namespace

std::vector<ZQTrayLine> ZQTrayFile::Parse(std::string_view bytes)
{
    const std::string text = ZQCodec::DecodeFileText(bytes);
    std::vector<ZQTrayLine> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        if (line.empty())
            break;
        lines.push_back(ParseLine(line));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

std::string ZQTrayFile::Format(const std::vector<ZQTrayLine>& lines)
{
    std::string text;
    for (const ZQTrayLine& line : lines) {
        if (!CanHold(line.path))
            continue;
        text += line.path;
        // A comment cannot hold a line break either; one would start a
        // line of its own.
        const std::string_view comment = std::string_view(line.comment).substr(0, line.comment.find_first_of("\r\n"));
        if (!comment.empty()) {
            text += " //";
            text += comment;
        }
        text += "\r\n";
    }
    return text;
}

bool ZQTrayFile::CanHold(const std::string& path)
{
    return !path.empty() && path.find_first_of("\r\n") == std::string::npos &&
           path.find(kCommentMark) == std::string::npos && Trim(path).size() == path.size();
}

bool ZQTrayFile::Load(const ZQPath& file, std::vector<ZQTrayLine>& lines)
{
    std::string bytes;
    for (int attempt = 1; !plat::ReadFileContents(file, &bytes); ++attempt) {
        if (attempt == kReadAttempts)
            return false;
        Clock().Sleep(nullptr, kReadRetryMs);
    }
    lines = Parse(bytes);
    return true;
}

bool ZQTrayFile::Save(const ZQPath& file, const std::vector<ZQTrayLine>& lines)
{
    const ChangeLock lock = LockTray(file);
    return lock && plat::ReplaceFileContents(file, Format(lines)) != 0;
}

bool ZQTrayFile::Change(const ZQPath& file, const std::function<void(Lines& lines)>& change)
{
    const ChangeLock lock = LockTray(file);
    if (!lock)
        return false;
    Lines lines;
    if (file.Exists() && !Load(file, lines))
        return false;
    change(lines);
    return plat::ReplaceFileContents(file, Format(lines)) != 0;
}

bool ZQTrayFile::Append(const ZQPath& file, const std::vector<ZQTrayLine>& lines)
{
    return Change(file, [&](Lines& all) { all.insert(all.end(), lines.begin(), lines.end()); });
}

ZQTrayFile::Lines ZQTrayFile::Merge(const Lines& base, const Lines& theirs, const Lines& ours)
{
    // What base holds and theirs no longer does was removed by others;
    // what theirs holds beyond base was added by others.
    LineCounts removed = Count(base);
    LineCounts fromBase = Count(base);
    for (const ZQTrayLine& line : theirs)
        TakeOne(removed, line);
    Lines merged;
    for (const ZQTrayLine& line : ours) {
        if (!TakeOne(removed, line))
            merged.push_back(line);
    }
    for (const ZQTrayLine& line : theirs) {
        if (!TakeOne(fromBase, line))
            merged.push_back(line);
    }
    return merged;
}
