#include "operations/ZQOperationBodies.h"

#include "operations/detail/ZQAttributeBody.h"
#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQCreateShortcuts.h"
#include "operations/detail/ZQRemoveBody.h"
#include "operations/detail/ZQSortWriteBody.h"
#include "operations/detail/ZQRenameBody.h"
#include "operations/detail/ZQTimestampBody.h"
#include "operations/detail/ZQTransferBody.h"

using zqoperations::detail::ZQAttributeBody;
using zqoperations::detail::ZQRemoveBody;
using zqoperations::detail::ZQSortWriteBody;
using zqoperations::detail::ZQRenameBody;
using zqoperations::detail::ZQTimestampBody;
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

int ZQOperationBodies::WriteSortOrderOfDirectory(ZQFileOperator& source)
{
    return ZQSortWriteBody(source).Run();
}

int ZQOperationBodies::SetTimestampsOfMarked(ZQFileOperator& source)
{
    return ZQTimestampBody(source).Run();
}

int ZQOperationBodies::SetAttributesOfMarked(ZQFileOperator& source)
{
    return ZQAttributeBody(source).Run();
}

int ZQOperationBodies::RenameMarked(ZQFileOperator& source)
{
    return ZQRenameBody(source).Run();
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
