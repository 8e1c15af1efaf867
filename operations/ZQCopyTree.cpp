/*
 * Copy and move share one walk here: a slot is built from the optional operator, and a
 * ZQTreeCopier runs with both clash questions on it. A walk that ends done but counted failures is
 * turned into kFailed, and the copier's top error is left as the thread's last error.
 */
#include "operations/ZQCopyTree.h"

#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQEngineSlot.h"
#include "operations/detail/ZQTreeCopier.h"
#include "platform/LastError.h"

namespace {

using namespace zqoperations::detail;
using enum ZQFileOperator::Result;

int RunTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
            const ZQPath& destination, ZQFileOperator* op, bool move)
{
    ZQEngineSlot slot(op);
    ZQTreeCopier copier(slot, fileQuestion, dirQuestion, move);
    int result = move ? copier.Move(source, destination) : copier.Copy(source, destination);
    // Entries refused, passed over or failed inside the tree are counted on the slot without
    // stopping the walk, so a done walk can still report them.
    if (result == kDone && slot.GetFailureCount() > 0)
        result = kFailed;
    // Set last, after every other call, so the caller reads this code, possibly 0, right after
    // return.
    plat::SetLastError(copier.TopError());
    return result;
}

}  // namespace

int CopyTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op)
{
    return RunTree(fileQuestion, dirQuestion, source, destination, op, false);
}

int MoveTree(ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, const ZQPath& source,
             const ZQPath& destination, ZQFileOperator* op)
{
    return RunTree(fileQuestion, dirQuestion, source, destination, op, true);
}
