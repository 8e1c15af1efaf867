/*
 * Walks a directory depth first on the command thread of the operator. Each entry gets the action
 * before the walk goes into it. WalkEnters decides from the listed attributes and the device
 * identities whether a subdirectory is entered. A slot gives each entry its pause and cancel check
 * and its current-item text.
 */
#include "operations/ApplyToTree.h"

#include "operations/ExecuteParts.h"
#include "common/ZQFindHandle.h"
#include "operations/detail/ZQEngineSlot.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"

using zqoperations::detail::ZQEngineSlot;

namespace {

// The same result codes as ExecuteParts uses.
constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

}  // namespace

bool WalkEnters(const ZQPath& parent, const ZQPath& directory, plat::DWORD attributes)
{
    // A plain file, or a directory that is a link, is never entered.
    if (!(attributes & plat::FILE_ATTRIBUTE_DIRECTORY) || (attributes & plat::FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    plat::FileIdentity outer;
    plat::FileIdentity inner;
    if (!plat::GetFileIdentity(parent, &outer) || !plat::GetFileIdentity(directory, &inner))
        return false;
    // A directory on another device than its parent is a mount point. If either identity cannot be
    // read, the walk does not enter it either.
    return outer.device == inner.device;
}

int ApplyToTree(const ZQPath& directory, const ZQFileOperator* op, ExecuteParts& action)
{
    if (directory.IsEmpty())
        return kFailed;
    const ZQEngineSlot slot(op);
    plat::WIN32_FIND_DATA data;
    ZQFindHandle find(plat::FindFirstFile(ZQPath::Join(directory, "*.*"), &data));
    if (!find.IsValid())
        return kFailed;
    int result = kDone;
    do {
        const std::string name = data.cFileName;
        // A link carries no attributes of its own here, and what it leads to
        // lies outside the tree: it is passed over.
        if (IsDotEntry(name) || (data.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // Pause and cancel are checked once for each entry that is acted on, before its action
        // runs.
        if (slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        slot.SetCurrentItem(name);
        const ZQPath path(directory.GetText(), name);
        // The action runs on a directory before its contents, so a directory gets the action
        // itself even when it is not entered.
        const int done = action.Execute(path, true);
        if (done != kDone)
            return done;
        if (!WalkEnters(directory, path, data.dwFileAttributes))
            continue;
        // A failure below does not stop this level, but it turns this level's result into kFailed.
        // A cancel stops every level at once.
        const int below = ApplyToTree(path, op, action);
        if (below == kCancelled)
            return kCancelled;
        if (below != kDone)
            result = kFailed;
    } while (plat::FindNextFile(find.Get(), &data));
    return result;
}
