#include "filelist/ZQMoveCursorVisitor.h"

#include "filelist/ZQFileList.h"
#include "filelist/ZQFolderFactory.h"

ZQMoveCursorVisitor::ZQMoveCursorVisitor(const ZQPath& directory, const std::string& name)
    : m_directory(directory), m_name(name)
{
}

bool ZQMoveCursorVisitor::Visit(ZQFileList& list)
{
    if (!list.GetPath().IsSameDirText(m_directory.GetText()))
        return false;
    int index = list.IndexOfName(m_name);
    if (index == list.GetCount()) {
        list.Update();
        index = list.IndexOfName(m_name);
        if (index == list.GetCount())
            return false;
    }
    list.SetCursor(index);
    // The views draw from what they laid out; the listing may have changed
    // with the update, and the cursor has moved.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->PaneContentsChanged.Emit(list.GetPane());
    return true;
}
