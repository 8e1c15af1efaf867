#include "filelist/ZQResponseFile.h"

#include "common/ZQPath.h"
#include "common/ZQTempDir.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "platform/FileApi.h"
#include "workers/ZQCommandReport.h"
#include "workers/ZQCommandSlot.h"

namespace {

constexpr char kPrefix[] = "ZQR";
constexpr char kBlanks[] = " \t";
constexpr char kLineEnd[] = "\r\n";

/// A line the library reads back as `name`: quoted when a blank or a
/// special character needs it. Unlike ZQPath::QuoteIfNeeded nothing is
/// trimmed, since a name may begin or end with a blank.
std::string ListLine(const std::string& name)
{
    if (name.empty())
        return name;
    const bool padded = name.find_first_of(kBlanks) == 0 || name.find_last_of(kBlanks) == name.size() - 1;
    return padded || ZQPath::NeedsQuotes(name) ? "\"" + name + "\"" : name;
}

/// "dir\" ⇒ "dir\*.*".
std::string WithWildcardIfFolder(const std::string& name)
{
    return !name.empty() && name.back() == '\\' ? name + "*.*" : name;
}

/// The list in a new temporary file; empty after the message when it
/// cannot be made or written.
std::string WriteListFile(const std::string& lines)
{
    ZQPath path;
    if (MakeTempFileName({}, kPrefix, {}, path)) {
        if (plat::ReplaceFileContents(path.GetText(), lines))
            return path.GetText();
        plat::DeleteFile(path.GetText());
    }
    ThreadMessageBox("テンポラリファイルを作成できません", "zq/y", MB_ICONERROR);
    return {};
}

/// The lines gathered, or nothing once a name was refused.
class ListLines {
public:
    explicit ListLines(ZQCommandReport* report) : m_report(report) {}

    /// Adds `line` for `name`, or refuses the name.
    void Add(const std::string& name, const std::string& line)
    {
        if (IsArchiverSafeText(name)) {
            m_lines += line + kLineEnd;
            return;
        }
        m_refused = true;
        if (m_report)
            m_report->AppendText(UnsafeNameLine(name));
    }

    std::string Write() const { return m_refused || m_lines.empty() ? std::string() : WriteListFile(m_lines); }

private:
    ZQCommandReport* m_report;
    std::string m_lines;
    bool m_refused = false;
};

}  // namespace

bool IsArchiverSafeText(const std::string& text)
{
    return text.find_first_of("\"\r\n") == std::string::npos;
}

std::string UnsafeNameLine(const std::string& name)
{
    return name + " ... 名前に「\"」か改行が含まれているため書庫に渡せません\r\n";
}

std::string WriteResponseFile(const ZQFileOperator& folder, char separator)
{
    ZQCommandSlot* slot = folder.GetCommandSlot();
    ListLines lines(slot ? &slot->GetReport() : nullptr);
    const int count = folder.GetCount();
    for (int index = folder.FirstTarget(); index != count; index = folder.NextTarget(index)) {
        const ZQFileItem* item = folder.ItemAt(index);
        if (!item)
            break;
        ZQPath line = item->GetName();
        if (item->IsDirectory())
            line.Append("*.*");
        if (separator != '\\')
            line.Replace('\\', separator);
        lines.Add(item->GetNameText(), ListLine(line.GetText()));
    }
    return lines.Write();
}

std::string WriteNameListFile(const std::vector<std::string>& names, ZQCommandReport* report)
{
    ListLines lines(report);
    for (const std::string& name : names)
        lines.Add(name, WithWildcardIfFolder(name));
    return lines.Write();
}
