/*
 * Carries a pane code, a folder and a cursor name to the user-interface thread, where Visit
 * resolves the code to panes through the folder factory and changes each one's current tab.
 */
#include "filelist/ZQChangeDirVisitor.h"

#include "filelist/ZQFolderFactory.h"

ZQChangeDirVisitor::ZQChangeDirVisitor(int paneCode, const ZQPath& directory, const std::string& cursorName)
    : m_paneCode(paneCode), m_directory(directory), m_cursorName(cursorName)
{
}

void ZQChangeDirVisitor::Visit()
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (!factory)
        return;
    for (int pane : factory->ResolvePaneCode(m_paneCode))
        factory->ChangeFolderOfCurrentTab(pane, m_directory, m_cursorName, true);
}
