// The lock marks of running commands on a folder object: the checks that
// refuse an operation on a locked item or folder, and taking a running
// command's locks over onto a fresh listing.

#include "filelist/ZQFileOperator.h"

#include "common/ZQUiService.h"
#include "workers/ZQDirectoryLocks.h"

#include <utility>

namespace {

// The text of a refused item: "×が付いたファイルは、閲覧できません".
std::string ItemLockMessage(const char* mark, const ZQFileItem& item, const std::string& operation)
{
    return std::string(mark) + "が付いた" + (item.IsDirectory() ? "ディレクトリは、" : "ファイルは、")
           + (operation.empty() ? std::string("操作") : operation) + "できません";
}

}  // namespace

bool ZQFileOperator::CheckTargetLock(int index, int level, const std::string& operation) const
{
    std::string message;
    if (IsListedIndex(index)) {
        const ZQFileItem& item = *ItemAt(index);
        if (item.IsWriteLocked())
            message = ItemLockMessage("×", item, operation);
        else if (level >= kChangeLevel && item.IsReadLocked())
            message = ItemLockMessage("○", item, operation);
    } else {
        const int held = ZQDirectoryLocks::Instance().ConflictLevel(GetPath());
        if (held > 0 && held > level)
            message = "カレントディレクトリはロックされています";
    }
    if (message.empty())
        return true;
    ZQUi().SetStatusText(message);
    return false;
}

bool ZQFileOperator::LockTargetsRead()
{
    LockRead(TargetIndexes());
    return true;
}

bool ZQFileOperator::LockTargetsWrite()
{
    LockWrite(TargetIndexes());
    return true;
}

void ZQFileOperator::LockRead(const std::vector<int>& indexes)
{
    for (const int index : indexes) {
        UnmarkIndex(index);
        ItemAt(index)->AddFlags(ZQFileItem::kReadLocked);
        AddReadLocks(1);
    }
}

void ZQFileOperator::LockWrite(const std::vector<int>& indexes)
{
    for (const int index : indexes) {
        UnmarkIndex(index);
        ItemAt(index)->AddFlags(ZQFileItem::kWriteLocked);
    }
}

ZQFileOperator& ZQFileOperator::TakeOverState(const ZQFileOperator& snapshot)
{
    const std::uint32_t mode = snapshot.GetLockMode();
    std::uint32_t taken = GetLockMode();
    if (mode & kLockRead)
        taken = kLockRead;
    if (mode & kLockChange)
        taken = kLockRead | kLockChange;
    if (mode & kLockPutBack)
        taken = kLockChange | kLockPutBack;
    SetLockMode(taken);
    if (snapshot.GetCount() == 0)
        return *this;

    if (GetCount() == 0) {
        // The snapshot's pane is not the pane this listing is shown in.
        const int pane = GetPane();
        CopyFrom(snapshot);
        SetPane(pane);
        SetLockMode(taken);
        // The targets are gathered before any is unmarked: unmarking the
        // first would make the rest stop being targets.
        const std::vector<int> targets = TargetIndexes();
        if (mode & kLockChange)
            LockWrite(targets);
        else if (mode & kLockRead)
            LockRead(targets);
        return *this;
    }

    const bool snapshotHasMarks = snapshot.GetMarkCount() > 0;
    const ZQPath cursorName = snapshot.GetCursorName();
    for (int index = 0; index < snapshot.GetCount(); ++index)
        TakeOverItem(*snapshot.ItemAt(index), snapshotHasMarks, cursorName, mode);
    RecountReadLocks();
    return *this;
}

void ZQFileOperator::TakeOverItem(const ZQFileItem& item, bool snapshotHasMarks, const ZQPath& cursorName,
                                  std::uint32_t mode)
{
    const int index = IndexOfName(item.GetNameText());
    if (index == GetCount()) {
        // The command removes or rewrites what it changes; what it only
        // reads is shown until it is done, as a read-locked placeholder.
        if (item.IsMarked() && (mode & kLockChange))
            return;
        std::unique_ptr<ZQFileItem> copy = NewItem();
        *copy = item;
        copy->Unmark();
        if (item.IsMarked())
            copy->AddFlags(ZQFileItem::kReadLocked);
        AddItem(std::move(copy));
        return;
    }
    const bool locked = snapshotHasMarks ? item.IsMarked() : item.GetNameText() == cursorName.GetText();
    if (locked)
        LockNamesake(index, mode);
}

void ZQFileOperator::LockNamesake(int index, std::uint32_t mode)
{
    if (mode & kLockChange)
        LockWrite({index});
    else if (mode & kLockRead)
        ItemAt(index)->AddFlags(ZQFileItem::kReadLocked);
}
