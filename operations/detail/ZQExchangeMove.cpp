#include "operations/detail/ZQExchangeMove.h"

#include "common/ZQFileUtil.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/LastError.h"

namespace zqoperations::detail {

bool ExchangeMove(const ZQPath& source, const ZQPath& destination, const plat::CopyProgress& progress)
{
    ZQPath aside(destination.GetText() + "~");
    if (EntryExists(aside) && !MakeUniqueFileName(ZQPath(aside), aside)) {
        plat::SetLastError(plat::ERROR_FILE_EXISTS);
        return false;
    }
    if (!plat::MoveFile(destination, aside))
        return false;
    if (plat::MoveFileWithProgress(source, destination, progress)) {
        if (!plat::DeleteFile(aside)) {
            ClearAttributes(aside);
            plat::DeleteFile(aside);
        }
        return true;
    }
    const plat::DWORD error = plat::GetLastError();
    plat::MoveFile(aside, destination);
    plat::SetLastError(error);
    return false;
}

}  // namespace zqoperations::detail
