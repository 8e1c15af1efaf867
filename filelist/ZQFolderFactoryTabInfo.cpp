// The tab state file: which tabs are locked, by pane and position. The
// folders and histories of the tabs are kept by the directory history.
#include "filelist/ZQFolderFactory.h"

#include "options/ZQOptions.h"
#include "filelist/ZQTab.h"
#include "platform/FileApi.h"

#include <pugixml.hpp>

#include <sstream>

std::string ZQFolderFactory::TabInfoPath() const
{
    const ZQPath dir = ZQOptions::ConfigDir.Get();
    return dir.IsEmpty() ? std::string() : ZQPath::Join(dir.GetText(), kTabInfoFile);
}

bool ZQFolderFactory::SaveTabInfo()
{
    const std::string path = TabInfoPath();
    if (path.empty())
        return false;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("tabinfo");
    for (int pane = 0; pane < 2; ++pane) {
        pugi::xml_node paneNode = root.append_child("pane");
        paneNode.append_attribute("no") = pane;
        for (int tab = 0; tab < m_panes[pane].GetTabCount(); ++tab) {
            pugi::xml_node tabNode = paneNode.append_child("tab");
            tabNode.append_attribute("no") = tab;
            tabNode.append_attribute("lock") = m_panes[pane].GetTab(tab)->IsLocked() ? 1 : 0;
        }
    }
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    if (m_tabInfoDamaged && plat::CopyFile(path, path + ".bak", plat::FALSE))
        m_tabInfoDamaged = false;
    return plat::ReplaceFileContents(path, text.str()) != plat::FALSE;
}

bool ZQFolderFactory::LoadTabInfo()
{
    const std::string path = TabInfoPath();
    if (path.empty() || !ZQPath(path).IsFile())
        return true;
    std::string text;
    if (!plat::ReadFileContents(path, &text))
        return false;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        m_tabInfoDamaged = true;
        return false;
    }
    const pugi::xml_node root = document.child("tabinfo");
    for (int pane = 0; pane < 2; ++pane) {
        const pugi::xml_node paneNode = root.find_child_by_attribute("pane", "no", std::to_string(pane).c_str());
        if (!paneNode)
            continue;
        for (int tab = 0; tab < m_panes[pane].GetTabCount(); ++tab) {
            const pugi::xml_node tabNode = paneNode.find_child_by_attribute("tab", "no", std::to_string(tab).c_str());
            if (!tabNode)
                continue;
            const bool locked = std::string(tabNode.attribute("lock").value()) == "1";
            m_panes[pane].GetTab(tab)->SetLocked(locked);
            if (locked)
                TabCaptionChanged.Emit(pane, tab);
        }
    }
    return true;
}
