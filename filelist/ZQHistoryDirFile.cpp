// Reading and writing "history_dir.xml". Folder and cursor names go into
// the file through built steps, never through path text, so any character
// a name may hold (a double quote on the host, "<", "&") comes back as it
// went in.
#include "filelist/ZQHistoryDir.h"

#include "common/ZQPagedIni.h"
#include "common/ZQTypedPath.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQPane.h"
#include "filelist/detail/ZQSettingsFile.h"
#include "korvel/Document.h"
#include "platform/FileApi.h"
#include "platform/FileLockApi.h"

#include <algorithm>
#include <memory>
#include <optional>

using zqfilelist::detail::SettingsFile;

namespace {

using Items = std::vector<ZQHistoryItem>;
using FileLine = ZQHistoryDir::FileLine;
using FileContents = ZQHistoryDir::FileContents;

// How long a save waits for another program's save of the file to end.
constexpr plat::DWORD kLockWaitMs = 5000;

const korvel::Path kRoot{korvel::Step("history")};

korvel::Step ItemStep(const ZQHistoryItem& item)
{
    return korvel::Step("item").Attr("dir", item.directory.GetText()).Attr("csr", item.cursorName);
}

/// The items below `element` as (folder, cursor name), in document order,
/// whatever the elements' names. A host path in the file (a folder that a
/// jump recorded as typed) is read in the program's form.
Items ReadItems(const korvel::Element& element)
{
    Items items;
    for (korvel::Element item = element.FirstChild(); item; item = item.NextSibling())
        items.push_back({ZQPath(ZQTypedPath::FromStored(item.GetAttribute("dir"))), item.GetAttribute("csr")});
    return items;
}

/// Tabs are read by number from 0 until one is missing.
FileContents ReadContents(const korvel::Document& document)
{
    FileContents contents;
    for (int pane = 0; pane < 2; ++pane) {
        const korvel::Element element = document.SelectNode(kRoot / korvel::Step("pane").Attr("no", std::to_string(pane)));
        if (!element)
            continue;
        contents.active[pane] = ZQPagedIni::DecimalValue(element.GetAttribute("active"));
        for (int n = 0;; ++n) {
            const korvel::Element tab = element.SelectChild(korvel::Step("tab").Attr("no", std::to_string(n)));
            if (!tab)
                break;
            contents.lines[pane].push_back({ReadItems(tab), ZQPagedIni::DecimalValue(tab.GetAttribute("index"))});
        }
    }
    contents.dest = ReadItems(document.SelectNode(kRoot / korvel::Step("dest")));
    return contents;
}

/// What the file at `file` holds now; none when it holds nothing that
/// can be read.
std::optional<FileContents> ReadFile(const std::string& file)
{
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    if (!document || document->Load(file) != korvel::LoadResult::Loaded)
        return std::nullopt;
    return ReadContents(*document);
}

void WriteContents(korvel::Document& document, const FileContents& contents)
{
    korvel::Element root = document.MakeNode(kRoot);
    for (int pane = 0; pane < 2; ++pane) {
        korvel::Element paneElement = root.AppendChild(korvel::Step("pane")
                                                           .Attr("no", std::to_string(pane))
                                                           .Attr("active", std::to_string(contents.active[pane])));
        const std::vector<FileLine>& lines = contents.lines[pane];
        for (std::size_t n = 0; n < lines.size(); ++n) {
            korvel::Element tab = paneElement.AppendChild(
                korvel::Step("tab").Attr("no", std::to_string(n)).Attr("index", std::to_string(lines[n].position)));
            for (const ZQHistoryItem& item : lines[n].items)
                tab.AppendChild(ItemStep(item));
        }
    }
    korvel::Element dest = root.AppendChild(korvel::Step("dest"));
    for (const ZQHistoryItem& item : contents.dest)
        dest.AppendChild(ItemStep(item));
}

bool SameItem(const ZQHistoryItem& a, const ZQHistoryItem& b)
{
    return a.directory.GetText() == b.directory.GetText() && a.cursorName == b.cursorName;
}

bool SameFolder(const ZQHistoryItem& a, const ZQHistoryItem& b)
{
    return a.directory.GetText() == b.directory.GetText();
}

/// The same folders at the same position: a line whose cursors alone
/// moved was left as it was.
bool SameFolders(const FileLine& a, const FileLine& b)
{
    return a.position == b.position && std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), SameFolder);
}

/// The entries put in front of `base` to make `list`, newest first: the
/// whole list when it does not end with base's first entries.
Items AddedTo(const Items& base, const Items& list)
{
    for (std::size_t added = 0;; ++added) {
        const std::size_t rest = list.size() - added;
        if (rest <= base.size() && std::equal(list.begin() + static_cast<std::ptrdiff_t>(added), list.end(), base.begin(), SameItem))
            return Items(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(added));
    }
}

/// The first kMaxItems of `items`.
Items Written(const Items& items)
{
    return Items(items.begin(), items.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(items.size()),
                                                                        ZQHistoryDir::kMaxItems));
}

struct LockCloser {
    void operator()(plat::HANDLE lock) const { plat::CloseHandle(lock); }
};
using ChangeLock = std::unique_ptr<void, LockCloser>;

}  // namespace

std::string ZQHistoryDir::GetFileName()
{
    return SettingsFile(kFileName);
}

bool ZQHistoryDir::Load()
{
    const std::string file = GetFileName();
    if (file.empty() || plat::GetFileAttributes(file) == plat::INVALID_FILE_ATTRIBUTES) {
        for (int pane = 0; pane < 2; ++pane) {
            m_panes[pane].lines.clear();
            AddEmptyLine(pane);
        }
        m_stream.Clear();
        m_base = FileContents();
        return true;
    }
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    for (Pane& pane : m_panes)
        pane = Pane();
    if (!document || document->Load(file) != korvel::LoadResult::Loaded)
        return false;
    m_base = ReadContents(*document);
    for (int pane = 0; pane < 2; ++pane) {
        for (const FileLine& read : m_base.lines[pane]) {
            LinePtr line(new ZQHistoryLine);
            for (const ZQHistoryItem& item : read.items)
                line->Append(item.directory, item.cursorName);
            line->SetPosition(read.position);
            m_panes[pane].lines.push_back(line);
        }
        if (m_panes[pane].lines.empty())
            AddEmptyLine(pane);
        else
            m_panes[pane].active = m_base.active[pane];
    }
    m_stream.Clear();
    for (const ZQHistoryItem& item : m_base.dest)
        m_stream.Append(item.directory, item.cursorName);
    return true;
}

ZQHistoryDir::FileContents ZQHistoryDir::Contents() const
{
    FileContents contents;
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    for (int pane = 0; pane < 2; ++pane) {
        contents.active[pane] = factory ? factory->GetPane(pane)->GetCurrentIndex() : m_panes[pane].active;
        for (const LinePtr& line : m_panes[pane].lines) {
            Items items;
            for (int i = 0; i < std::min(line->GetCount(), kMaxItems); ++i)
                items.push_back(*line->ItemAt(i));
            contents.lines[pane].push_back({std::move(items), std::min(line->GetPosition(), kMaxItems)});
        }
    }
    Items dest;
    for (int i = 0; i < m_stream.GetCount(); ++i)
        dest.push_back(*m_stream.ItemAt(i));
    contents.dest = Written(dest);
    return contents;
}

void ZQHistoryDir::Merge(const FileContents& theirs)
{
    const FileContents ours = Contents();
    for (int pane = 0; pane < 2; ++pane) {
        for (std::size_t n = 0; n < ours.lines[pane].size(); ++n) {
            if (n >= m_base.lines[pane].size() || n >= theirs.lines[pane].size() ||
                !SameFolders(ours.lines[pane][n], m_base.lines[pane][n]))
                continue;
            // The tab shares the line: it sees the other's folders too.
            ZQHistoryLine taken;
            for (const ZQHistoryItem& item : theirs.lines[pane][n].items)
                taken.Append(item.directory, item.cursorName);
            taken.SetPosition(theirs.lines[pane][n].position);
            *m_panes[pane].lines[n] = taken;
        }
    }
    Items held;
    for (int i = 0; i < m_stream.GetCount(); ++i)
        held.push_back(*m_stream.ItemAt(i));
    Items merged = AddedTo(m_base.dest, held);
    const std::size_t oursAdded = merged.size();
    const Items theirsAdded = AddedTo(m_base.dest, theirs.dest);
    merged.insert(merged.end(), theirsAdded.begin(), theirsAdded.end());
    merged.insert(merged.end(), held.begin() + static_cast<std::ptrdiff_t>(oursAdded), held.end());
    m_stream.Clear();
    for (const ZQHistoryItem& item : merged)
        m_stream.Append(item.directory, item.cursorName);
}

bool ZQHistoryDir::Save()
{
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    if (!document)
        return false;
    // The lines are the tabs' own; the cursors are put in as they stand now.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->SaveTabCursors();
    const std::string file = GetFileName();
    // Without a turn (a lock that cannot be had) the file is still saved:
    // what this program holds is not lost for it.
    const ChangeLock lock(plat::LockFileForChange(file, kLockWaitMs));
    if (const std::optional<FileContents> theirs = ReadFile(file))
        Merge(*theirs);
    const FileContents contents = Contents();
    WriteContents(*document, contents);
    if (!document->Save(file))
        return false;
    m_base = contents;
    return true;
}
