/*
 * Each file-command entry point builds its body object on the stack and returns that body's Run()
 * result, so every call starts with fresh per-command state and nothing is kept between commands.
 * Copy and move share ZQTransferBody and differ only in one flag, and delete and recycle share
 * ZQRemoveBody the same way. The path-list and shortcut entries forward to free functions of the
 * same names. Only the archive drop reads the drop effect itself.
 */
#include "operations/ZQOperationBodies.h"

#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQAttributeBody.h"
#include "operations/detail/ZQCompressBody.h"
#include "operations/detail/ZQExtractBody.h"
#include "operations/detail/ZQIshBody.h"
#include "operations/detail/ZQPathListIntoArchive.h"
#include "operations/detail/ZQSelfExtractBody.h"
#include "operations/ZQCopyMovePathList.h"
#include "operations/ZQCreateShortcuts.h"
#include "operations/detail/ZQRemoveBody.h"
#include "operations/detail/ZQSortWriteBody.h"
#include "operations/detail/ZQRenameBody.h"
#include "operations/detail/ZQTimestampBody.h"
#include "operations/detail/ZQTransferBody.h"

using zqoperations::detail::ZQAttributeBody;
using zqoperations::detail::ZQCompressBody;
using zqoperations::detail::ZQExtractBody;
using zqoperations::detail::ZQIshBody;
using zqoperations::detail::ZQPathListIntoArchive;
using zqoperations::detail::ZQSelfExtractBody;
using zqoperations::detail::ZQRemoveBody;
using zqoperations::detail::ZQSortWriteBody;
using zqoperations::detail::ZQRenameBody;
using zqoperations::detail::ZQTimestampBody;
using zqoperations::detail::ZQTransferBody;

int ZQOperationBodies::CopyMarked(ZQFileOperator& source, const std::string& destination)
{
    // The third argument is the move flag. It is false here and true in MoveMarked, which is the
    // only difference between the two commands.
    return ZQTransferBody(source, destination, false).Run();
}

int ZQOperationBodies::MoveMarked(ZQFileOperator& source, const std::string& destination)
{
    return ZQTransferBody(source, destination, true).Run();
}

int ZQOperationBodies::DeleteMarked(ZQFileOperator& source)
{
    // The flag is false here and true in RecycleMarked. That one value decides between deleting
    // and moving to the trash.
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

int ZQOperationBodies::CompressMarked(ZQFileOperator& source, const ZQArchiveRequest& request)
{
    return ZQCompressBody(source, request).Run();
}

int ZQOperationBodies::ConvertIsh(ZQFileOperator& source, const ZQPath& destination)
{
    return ZQIshBody(source, destination).Run();
}

int ZQOperationBodies::ExtractMarked(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                                     bool overwrite)
{
    // Both choices are passed through unchanged. The body alone decides what folderPerArchive and
    // overwrite do for each archive.
    return ZQExtractBody(source, destination, folderPerArchive, overwrite).Run();
}

int ZQOperationBodies::SelfExtracting(ZQFileOperator& source, const ZQPath& destination)
{
    return ZQSelfExtractBody(source, destination).Run();
}

int ZQOperationBodies::CopyMovePathList(const ZQPath& destination, plat::DWORD effect,
                                        const std::vector<std::string>& paths, ZQFileOperator& folder)
{
    // The global qualifier reaches the free function CopyMovePathList. Unqualified, the name would
    // find this member first and the call would recurse into itself.
    return ::CopyMovePathList(destination, effect, paths, folder);
}

int ZQOperationBodies::AddPathListToArchive(const ZQArchiveRequest& request, plat::DWORD effect,
                                            const std::vector<std::string>& paths, ZQFileOperator& folder)
{
    // Only the move bit is read. For example, an effect holding the move bit together with any
    // other bits runs as a move, and an effect without it runs as a copy.
    const bool move = (effect & ZQFileOperator::kDropEffectMove) != 0;
    return ZQPathListIntoArchive(folder, request, move).Run(paths);
}

int ZQOperationBodies::CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                                       ZQFileOperator& folder)
{
    // The qualifier is needed here for the same reason as in CopyMovePathList: without it the call
    // would reach this member again.
    return ::CreateShortcuts(destination, paths, folder);
}
