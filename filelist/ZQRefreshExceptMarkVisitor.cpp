/*
 * Applies a refresh on the factory's side: RefreshTab when m_reread is set, otherwise UpdateTab.
 * It acts on the single tab holding m_listSerial when that serial is nonzero, otherwise on every
 * tab in both panes showing m_directory.
 */
#include "filelist/ZQRefreshExceptMarkVisitor.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"

ZQRefreshExceptMarkVisitor::ZQRefreshExceptMarkVisitor(const ZQPath& directory, bool reread)
    : m_directory(directory), m_reread(reread)
{
}

bool ZQRefreshExceptMarkVisitor::Visit(ZQFolderFactory& factory)
{
    const auto apply = [&](int pane, int tab) {
        return m_reread ? factory.RefreshTab(pane, tab) : factory.UpdateTab(pane, tab);
    };
    if (m_listSerial != 0) {
        int pane = 0;
        int tab = 0;
        // False when no tab holds that serial, or when applying to it fails.
        return factory.FindTabOfSerial(m_listSerial, pane, tab) && apply(pane, tab);
    }
    bool any = false;
    for (int pane = 0; pane < 2; ++pane) {
        // Both panes 0 and 1 are taken to exist; GetPane's result is used unchecked.
        for (int tab = 0; tab < factory.GetPane(pane)->GetTabCount(); ++tab) {
            const ZQFileOperator* list = factory.GetList(pane, tab);
            if (list && m_directory.IsSameDirText(list->GetPath())) {
                apply(pane, tab);
                any = true;
            }
        }
    }
    // True when any tab matched the directory, whatever each apply returned.
    return any;
}
