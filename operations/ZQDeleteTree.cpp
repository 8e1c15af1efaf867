#include "operations/ZQDeleteTree.h"

#include "filelist/ZQFileOperator.h"
#include "operations/ZQLastErrorException.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQEntryChecks.h"
#include "operations/detail/ZQTreeDeleter.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"

namespace {

using namespace zqoperations::detail;
using enum ZQFileOperator::Result;

// 4 when the link went or the user went past it, 7 on Abort.
int RemoveLink(ZQEngineSlot& slot, const std::string& path)
{
    const ZQStepEnd end = slot.RunStep("リンク削除", [&] {
        ClearAttributes(path);
        return plat::RemoveDirectory(path) != plat::FALSE;
    });
    return end == ZQStepEnd::kAborted ? kFailed : kDone;
}

}  // namespace

int DeleteTree(const ZQPath& directory, ZQFileOperator* op)
{
    if (directory.IsEmpty())
        return kFailed;
    ZQEngineSlot slot(op);
    // Handed a link (or a mount point), remove the link: what it leads to is not ours to delete.
    if (IsDirectoryLink(AttributesOf(directory)))
        return RemoveLink(slot, directory);
    ZQTreeDeleter deleter(slot);
    const int result = deleter.Run(directory);
    if (slot.IsAborted())
        throw ZQLastErrorException(slot.GetAbortCode());
    if (result == kFailed && deleter.Listed())
        throw ZQLastErrorException(deleter.TopError());
    return result;
}
