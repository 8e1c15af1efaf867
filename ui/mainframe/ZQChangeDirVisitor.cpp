/*
 * Carries a pane code, a folder and a cursor name. When visited, it asks the folder factory to
 * change the current tab's folder in every pane the code resolves to.
 */
#include "ui/mainframe/ZQChangeDirVisitor.h"

#include "filelist/ZQFolderFactory.h"

ZQChangeDirVisitor::ZQChangeDirVisitor(int paneCode, const ZQPath& directory, const std::string& cursorName)
    : m_paneCode(paneCode), m_directory(directory), m_cursorName(cursorName)
{
}

bool ZQChangeDirVisitor::Visit(CMainFrame&)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // Without a factory nothing changes, and Visit still returns true.
    if (!factory)
        return true;
    for (int pane : factory->ResolvePaneCode(m_paneCode))
        factory->ChangeFolderOfCurrentTab(pane, m_directory, m_cursorName, true);
    return true;
}
