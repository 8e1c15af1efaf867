#include "filelist/virtual/ZQTrayFile.h"

#include "common/ZQClock.h"
#include "common/text/ZQCodec.h"
#include "platform/FileApi.h"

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
    return plat::ReplaceFileContents(file, Format(lines)) != 0;
}

bool ZQTrayFile::Append(const ZQPath& file, const std::vector<ZQTrayLine>& lines)
{
    std::vector<ZQTrayLine> all;
    if (file.Exists() && !Load(file, all))
        return false;
    all.insert(all.end(), lines.begin(), lines.end());
    return Save(file, all);
}
