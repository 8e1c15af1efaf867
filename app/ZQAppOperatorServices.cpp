#include "app/ZQAppOperatorServices.h"

#include "app/ZQAppServices.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQMoveCursorVisitor.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQVisitorPost.h"

#include <memory>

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

// The services object's lists.

void ZQAppOperatorServices::AddExecHistory(const std::string& command, const std::string& directory)
{
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->AddExecHistory(command, directory);
}
