/*
 * Replaces an existing file by a move in three steps. The old file moves aside to a free "~" name,
 * or to a short temporary one. The source then moves in, and only after that is the old name
 * removed. On a failure the old file moves back, and the move's error is kept as the last error.
 */
#include "operations/detail/ZQExchangeMove.h"

#include "common/ZQFileUtil.h"
#include "common/ZQTempDir.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileReplace.h"
#include "platform/LastError.h"

namespace zqoperations::detail {
namespace {

// A name with "~" added that the file system cannot hold: the old file goes
// aside under a short temporary name in its folder instead.
bool MoveAsideShort(const ZQPath& destination, ZQPath& aside)
{
    if (!MakeTempFileName(destination.GetParent().GetText(), "ZQ", "", aside))
        return false;
    // Replace-existing is needed because the temporary name may already be held by an entry, which
    // the failure path below deletes.
    if (plat::MoveFileEx(destination, aside, plat::MOVEFILE_REPLACE_EXISTING))
        return true;
    const plat::DWORD error = plat::GetLastError();
    plat::DeleteFile(aside);
    plat::SetLastError(error);
    return false;
}

bool MoveAside(const ZQPath& destination, ZQPath& aside)
{
    aside = ZQPath(destination.GetText() + "~");
    // When the "~" name does not exist, the last error of that probe shows whether it was simply
    // absent or too long to exist.
    const bool free = EntryExists(aside) ? MakeUniqueFileName(ZQPath(aside), aside)
                                         : plat::GetLastError() != plat::ERROR_FILENAME_EXCED_RANGE;
    if (free)
        return plat::MoveFile(destination, aside);
    if (plat::GetLastError() == plat::ERROR_FILENAME_EXCED_RANGE)
        return MoveAsideShort(destination, aside);
    // Neither free nor too long, so no unique name could be found for the old file.
    plat::SetLastError(plat::ERROR_FILE_EXISTS);
    return false;
}

}  // namespace

bool ExchangeMove(const ZQPath& source, const ZQPath& destination, const plat::CopyProgress& progress,
                  plat::DWORD* lost)
{
    ZQPath aside;
    if (!MoveAside(destination, aside))
        return false;
    if (plat::MoveFileWithProgress(source, destination, progress, lost)) {
        plat::RemoveFileName(aside);
        return true;
    }
    const plat::DWORD error = plat::GetLastError();
    // The move's error is put back after the restore, which may overwrite it.
    plat::MoveFile(aside, destination);
    plat::SetLastError(error);
    return false;
}

}  // namespace zqoperations::detail
