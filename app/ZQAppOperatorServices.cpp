#include "app/ZQAppOperatorServices.h"

#include "app/ZQAppServices.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMoveCursorVisitor.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQVisitorPost.h"
#include "ui/ZQClipboard.h"
#include "ui/ZQContextMenu.h"
#include "ui/ZQDragData.h"
#include "ui/ZQShellContextMenu.h"

#include <QWidget>

#include <memory>
#include <utility>

void ZQAppOperatorServices::SetLineCursor(int pane, const ZQPath& folder, const std::string& name)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQFolderFactoryServices* services = FolderFactoryServices();
    ZQPane* shown = factory ? factory->GetPane(pane) : nullptr;
    if (shown && services)
        services->GetHistoryDir().SetLineCursor(pane, shown->GetCurrentIndex(), folder, name);
}

void ZQAppOperatorServices::MoveCursorTo(const ZQPath& folder, const std::string& name)
{
    PostFileListVisitor(kPaneActive, std::make_unique<ZQMoveCursorVisitor>(folder, name));
}

// Context menus, the clipboard and drag data.

int ZQAppOperatorServices::ShowContextMenu(void* owner, const std::string& path, int kind, int x, int y)
{
    return BuildContextMenu(static_cast<QWidget*>(owner), path, kind, x, y) ? 1 : 0;
}

int ZQAppOperatorServices::PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut)
{
    return ZQClipboard::PutFiles(std::move(files), cut);
}

bool ZQAppOperatorServices::ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect)
{
    return ZQClipboard::ReadFiles(paths, effect);
}

int ZQAppOperatorServices::DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects)
{
    return ZQDragData::DragFromFocus(std::move(files), effects);
}

bool ZQAppOperatorServices::ShowProperties(const std::string& path)
{
    return ZQShellContextMenu(ZQPath(path)).ShowProperties();
}

// The services object's lists.

void ZQAppOperatorServices::AddExecHistory(const std::string& command, const std::string& directory)
{
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->AddExecHistory(command, directory);
}
