#include "operations/ZQOperationBodies.h"

#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQCreateShortcuts.h"
#include "operations/detail/ZQRemoveBody.h"
#include "operations/detail/ZQTransferBody.h"

using zqoperations::detail::ZQRemoveBody;
using zqoperations::detail::ZQTransferBody;

int ZQOperationBodies::CopyMarked(ZQFileOperator& source, const std::string& destination)
{
    return ZQTransferBody(source, destination, false).Run();
}

int ZQOperationBodies::MoveMarked(ZQFileOperator& source, const std::string& destination)
{
    return ZQTransferBody(source, destination, true).Run();
}

int ZQOperationBodies::DeleteMarked(ZQFileOperator& source)
{
    return ZQRemoveBody(source, false).Run();
}

int ZQOperationBodies::RecycleMarked(ZQFileOperator& source)
{
    return ZQRemoveBody(source, true).Run();
}

int ZQOperationBodies::CopyMovePathList(const ZQPath& destination, plat::DWORD effect,
                                        const std::vector<std::string>& paths, ZQFileOperator& folder)
{
    return ::CopyMovePathList(destination, effect, paths, folder);
}

int ZQOperationBodies::CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                                       ZQFileOperator& folder)
{
    return ::CreateShortcuts(destination, paths, folder);
}
