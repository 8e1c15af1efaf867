// The tab state file: the active pane, and which tabs are locked, by pane
// and position. The folders, cursors and histories of the tabs are kept by
// the directory history.
#include "filelist/ZQFolderFactory.h"

#include "common/ZQSettingsNotice.h"
#include "filelist/ZQTab.h"
#include "filelist/detail/ZQSettingsFile.h"
#include "korvel/Component.h"
#include "korvel/Document.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"

#include <utility>

using korvel::Step;

namespace {

// The root's attribute naming the pane that was active.
constexpr char kActivePaneAttribute[] = "active";

}  // namespace

std::string ZQFolderFactory::TabInfoPath() const
{
    return zqfilelist::detail::SettingsFile(kTabInfoFile);
}

bool ZQFolderFactory::SaveTabInfo()
{
    const std::string path = TabInfoPath();
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    if (path.empty() || !document)
        return false;
    korvel::Element root = document->MakeNode(korvel::Path(Step("tabinfo")));
    root.SetAttribute(kActivePaneAttribute, std::to_string(m_activePane));
    for (int pane = 0; pane < 2; ++pane) {
        korvel::Element paneNode = root.AppendChild(Step("pane").Attr("no", std::to_string(pane)));
        for (int tab = 0; tab < m_panes[pane].GetTabCount(); ++tab) {
            const bool locked = m_panes[pane].GetTab(tab)->IsLocked();
            paneNode.AppendChild(Step("tab").Attr("no", std::to_string(tab)).Attr("lock", locked ? "1" : "0"));
        }
    }
    if (document->Save(path))
        return true;
    // Without a settings folder the start has said so already.
    if (ZQOptions::ConfigDir.Get().IsDirectory())
        ReportUnsavedSettings(path, korvel::GetLastErrorText());
    return false;
}

bool ZQFolderFactory::LoadTabInfo()
{
    const std::string path = TabInfoPath();
    if (path.empty() || plat::GetFileAttributes(path) == plat::INVALID_FILE_ATTRIBUTES)
        return true;
    std::unique_ptr<korvel::Document> document = korvel::Document::Create();
    if (!document)
        return false;
    if (document->Load(path) != korvel::LoadResult::Loaded) {
        // Both panes read it at start; one word is enough.
        if (!std::exchange(m_tabInfoUnreadableTold, true))
            ReportUnreadableSettings(path, korvel::GetLastErrorText());
        return false;
    }
    // Files written before the active pane was kept have no such value.
    if (const korvel::Element root = document->SelectNode(korvel::Path(Step("tabinfo")))) {
        const std::string active = root.GetAttribute(kActivePaneAttribute);
        if (active == "0" || active == "1")
            SetActivePaneIndex(active[0] - '0');
    }
    for (int pane = 0; pane < 2; ++pane) {
        const korvel::Element paneNode =
            document->SelectNode(korvel::Path(Step("tabinfo")) / Step("pane").Attr("no", std::to_string(pane)));
        if (!paneNode)
            continue;
        for (int tab = 0; tab < m_panes[pane].GetTabCount(); ++tab) {
            const korvel::Element tabNode = paneNode.SelectChild(Step("tab").Attr("no", std::to_string(tab)));
            if (!tabNode)
                continue;
            const bool locked = tabNode.GetAttribute("lock") == "1";
            m_panes[pane].GetTab(tab)->SetLocked(locked);
            if (locked)
                TabCaptionChanged.Emit(pane, tab);
        }
    }
    return true;
}
