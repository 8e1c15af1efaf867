/*
 * Starts the folder-level commands: making a directory, writing the sort order back, send-to,
 * drag, drops and paste, plus shortcut creation and clipboard copy, which run on the calling
 * thread. The threaded ones pick a slot and give it a private copy with a lock mode: read, read
 * plus change for drops, or change plus put-back for sort writes. They then record the cursor
 * history and call the slot's start method, and on kDone the live items get read or write marks.
 * Drag, the drops and paste report nothing when the start fails. Most of these need only a list;
 * send-to, sort and drag need a non-empty one.
 */
#include "operations/ZQCommandStarters.h"

#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQCommandThread.h"

namespace {

constexpr std::uint32_t kReadLockMode = ZQFileList::kLockRead;
// Drops write into the folder, so the copy holds both read and change locks.
constexpr std::uint32_t kWriteLockMode = ZQFileList::kLockRead | ZQFileList::kLockChange;
/// Every item takes part and keeps its mark when the folder is shown again.
constexpr std::uint32_t kSortWriteLockMode = ZQFileList::kLockChange | ZQFileList::kLockPutBack;

}  // namespace

bool ZQCommandStarters::IssueMakeDirectory(int pane)
{
    ZQFileOperator* live = CurrentList(pane);
    // Only folder kinds whose capabilities include kMakeDirectory get the command; the rest return
    // false before a slot is picked.
    if (!live || !(live->GetCapabilities() & ZQFileOperator::kMakeDirectory))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    slot->GetSource()->ChangeCurrentDirectory();
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    const ZQPath folder = live->GetRealPath();
    std::string name;
    // Cancelling the name dialog returns false without a report; by this point the slot already
    // holds the copy.
    if (!CommandStarterServices().AskDirectoryName(folder, name))
        return false;
    const int result = slot->StartMakeDirectory(name);
    const bool started = result == ZQFileOperator::kDone;
    if (started)
        live->LockTargetsWrite();
    else
        ReportCommandResult("ディレクトリ作成", result);
    ZQPath made = folder;
    // The new folder enters the destination history only when Navigate can join the typed name
    // onto the folder, and this happens whether or not the command started.
    if (made.Navigate(name))
        RecordDestinationHistory(made);
    return started;
}

bool ZQCommandStarters::IssueSortWrite(int pane)
{
    ZQFileOperator* live = CurrentList(pane);
    // Sort write-back needs items but no marks, because MarkAll below marks every one of them.
    if (!live || live->GetCount() == 0)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kSortWriteLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    // The order is written into the folder itself: nothing may re-read it
    // meanwhile.
    live->StopWatch(false);
    live->StopIconReader(false);
    const int result = slot->StartSortWrite();
    if (result != ZQFileOperator::kDone) {
        ReportCommandResult("ソート書き込み", result);
        // On failure only the folder watch is resumed; the icon reader stays stopped here.
        live->StartWatch();
        return false;
    }
    // Every item is marked and write-locked, and the live list takes the same put-back mode as the
    // copy, so the refresh after the command keeps the marks.
    live->MarkAll(true);
    live->LockTargetsWrite();
    live->SetLockMode(kSortWriteLockMode);
    return true;
}

bool ZQCommandStarters::IssueSendTo(int pane, int index)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || live->GetCount() == 0)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    const int result = slot->StartSendTo(index);
    if (result != ZQFileOperator::kDone) {
        // A program entry that took the files answers 3: "送る:実行中".
        ReportCommandResult("送る", result);
        return false;
    }
    live->LockTargetsRead();
    return true;
}

bool ZQCommandStarters::IssueDrag(int pane)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || live->GetCount() == 0)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    // Drag leaves no lock marks on the live items and reports no failure.
    return slot->BeginDrag() == ZQFileOperator::kDone;
}

bool ZQCommandStarters::IssueDropData(int pane, const ZQCommandDrop& drop)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kWriteLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    // A failed drop start returns false without a report and leaves no marks.
    if (slot->StartDropData(drop) != ZQFileOperator::kDone)
        return false;
    live->LockTargetsWrite();
    return true;
}

bool ZQCommandStarters::IssueDropFiles(int pane, const std::vector<std::string>& paths, plat::DWORD effect)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kWriteLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    if (slot->StartDropFiles(paths, effect) != ZQFileOperator::kDone)
        return false;
    live->LockTargetsWrite();
    return true;
}

bool ZQCommandStarters::IssuePaste(int pane, const ZQPath& destination)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live)
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    // The start method sets the copy's lock mode.
    if (!slot || !GiveClone(*live, *slot, live->GetLockMode()))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    return slot->StartPaste(destination) == ZQFileOperator::kDone;
}

bool ZQCommandStarters::IssueCreateShortcuts(int pane, bool toOtherPane)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live)
        return false;
    // The cursor history is recorded before the target pane is checked, so it is kept even when
    // there is no other pane.
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    const ZQFileOperator* target = toOtherPane ? OtherList(pane) : live;
    if (!target)
        return false;
    // Runs at once on this thread against the live list, with no slot or copy; the shortcuts go to
    // the target's real path.
    return live->CreateShortcutsTo(target->GetRealPath()) == ZQFileOperator::kDone;
}

bool ZQCommandStarters::IssueClipboardCopy(int pane, bool cut)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live)
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    // Nothing is marked or locked; the live list handles `cut` itself.
    return live->CopyToClipboard(cut) == ZQFileOperator::kDone;
}
