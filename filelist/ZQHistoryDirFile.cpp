// Reading and writing "history_dir.xml". Folder and cursor names go into
// the file through built steps, never through path text, so any character
// a name may hold (a double quote on the host, "<", "&") comes back as it
// went in.
#include "filelist/ZQHistoryDir.h"

#include "common/ZQPagedIni.h"
#include "common/ZQTypedPath.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/detail/ZQSettingsFile.h"
#include "korvel/Document.h"
#include "platform/FileApi.h"

#include <algorithm>

using zqfilelist::detail::SettingsFile;

namespace {

korvel::Step ItemStep(const ZQHistoryItem& item)
{
    return korvel::Step("item").Attr("dir", item.directory.GetText()).Attr("csr", item.cursorName);
}

/// The items below `element` as (folder, cursor name), in document order,
/// whatever the elements' names. A host path in the file (a folder that a
/// jump recorded as typed) is read in the program's form.
template <typename Add>
void ReadItems(const korvel::Element& element, Add add)
{
    for (korvel::Element item = element.FirstChild(); item; item = item.NextSibling())
        add(ZQPath(ZQTypedPath::FromStored(item.GetAttribute("dir"))), item.GetAttribute("csr"));
}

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
        return true;
    }
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    for (Pane& pane : m_panes)
        pane = Pane();
    if (!document || document->Load(file) != korvel::LoadResult::Loaded)
        return false;
    const korvel::Path root(korvel::Step("history"));
    for (int pane = 0; pane < 2; ++pane) {
        const korvel::Element element = document->SelectNode(root / korvel::Step("pane").Attr("no", std::to_string(pane)));
        for (int n = 0; element; ++n) {
            const korvel::Element tab = element.SelectChild(korvel::Step("tab").Attr("no", std::to_string(n)));
            if (!tab)
                break;
            LinePtr line(new ZQHistoryLine);
            ReadItems(tab, [&](const ZQPath& dir, const std::string& csr) { line->Append(dir, csr); });
            line->SetPosition(ZQPagedIni::DecimalValue(tab.GetAttribute("index")));
            m_panes[pane].lines.push_back(line);
        }
        if (m_panes[pane].lines.empty())
            AddEmptyLine(pane);
        else
            m_panes[pane].active = ZQPagedIni::DecimalValue(element.GetAttribute("active"));
    }
    m_stream.Clear();
    ReadItems(document->SelectNode(root / korvel::Step("dest")),
              [&](const ZQPath& dir, const std::string& csr) { m_stream.Append(dir, csr); });
    return true;
}

bool ZQHistoryDir::Save() const
{
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    if (!document)
        return false;
    korvel::Element root = document->MakeNode(korvel::Path(korvel::Step("history")));
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // The lines are the tabs' own; the cursors are put in as they stand now.
    if (factory)
        factory->SaveTabCursors();
    for (int pane = 0; pane < 2; ++pane) {
        const int active = factory ? factory->GetPane(pane)->GetCurrentIndex() : m_panes[pane].active;
        korvel::Element paneElement = root.AppendChild(
            korvel::Step("pane").Attr("no", std::to_string(pane)).Attr("active", std::to_string(active)));
        const std::vector<LinePtr>& lines = m_panes[pane].lines;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const ZQHistoryLine& line = *lines[n];
            const int position = std::min(line.GetPosition(), kMaxItems);
            korvel::Element tab = paneElement.AppendChild(
                korvel::Step("tab").Attr("no", std::to_string(n)).Attr("index", std::to_string(position)));
            for (int i = 0; i < std::min(line.GetCount(), kMaxItems); ++i)
                tab.AppendChild(ItemStep(*line.ItemAt(i)));
        }
    }
    korvel::Element dest = root.AppendChild(korvel::Step("dest"));
    for (int i = 0; i < std::min(m_stream.GetCount(), kMaxItems); ++i)
        dest.AppendChild(ItemStep(*m_stream.ItemAt(i)));
    return document->Save(GetFileName());
}
