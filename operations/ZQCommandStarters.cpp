/*
 * Starts file commands on a free command thread. Each command gets a snapshot of the pane's
 * targets with a lock mode, and optionally a destination list taken from the other pane or chosen
 * in a dialog. The cursor history and destination history are recorded before the thread starts. A
 * non-done start is reported in the status bar and to the notifier, and leaves the pane unmarked.
 * A start that succeeds marks the pane's targets with read or write locks.
 */
#include "operations/ZQCommandStarters.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "workers/ZQCommandNotifier.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQCommandThread.h"

namespace {

// The write mode includes the read bit, so a write-locked list is read-locked as well.
constexpr std::uint32_t kReadLockMode = ZQFileList::kLockRead;
constexpr std::uint32_t kWriteLockMode = ZQFileList::kLockRead | ZQFileList::kLockChange;

std::uint32_t LockModeOf(bool write)
{
    return write ? kWriteLockMode : kReadLockMode;
}

}  // namespace

bool ZQCommandStarters::IssueCopy(int pane, bool toOtherPane)
{
    // A copy only reads its sources, so they get read marks; move, delete, recycle and rename
    // change their sources and use write marks.
    return IssuePaneCommand(pane, toOtherPane, &ZQCommandThread::StartCopy, "コピー", Marks::kRead);
}

bool ZQCommandStarters::IssueMove(int pane, bool toOtherPane)
{
    return IssuePaneCommand(pane, toOtherPane, &ZQCommandThread::StartMove, "移動", Marks::kWrite);
}

bool ZQCommandStarters::IssueDelete(int pane)
{
    return IssueMarkedCommand(pane, &ZQCommandThread::StartDelete, "削除", Marks::kWrite);
}

bool ZQCommandStarters::IssueRecycle(int pane)
{
    return IssueMarkedCommand(pane, &ZQCommandThread::StartRecycle, "ごみ箱削除", Marks::kWrite);
}

bool ZQCommandStarters::IssueTimestamp(int pane)
{
    return IssueMarkedCommand(pane, &ZQCommandThread::StartTimestamp, "タイムスタンプ変更", Marks::kRead);
}

bool ZQCommandStarters::IssueAttributes(int pane)
{
    return IssueMarkedCommand(pane, &ZQCommandThread::StartAttributes, "ファイル属性変更", Marks::kRead);
}

bool ZQCommandStarters::IssueRename(int pane)
{
    return IssueMarkedCommand(pane, &ZQCommandThread::StartRename, "名前変更", Marks::kWrite);
}

void ZQCommandStarters::ReportAllThreadsBusy()
{
    ZQUi().Beep(MB_ICONWARNING);
    ZQUi().SetStatusText("全てのスレッドが実行中です");
}

void ZQCommandStarters::ReportCommandResult(const std::string& name, int result)
{
    // StateName turns the result code into the text that the notifier and the status bar both
    // show, as "name:state".
    const std::string state = ZQCommandThread::StateName(result);
    NotifyCommandResult(name, state);
    ZQUi().SetStatusText(name + ":" + state);
}

void ZQCommandStarters::NotifyCommandResult(const std::string& name, const std::string& status)
{
    // CreateCommandNotifier may return null; the result is then shown only in the status bar.
    if (std::unique_ptr<ZQCommandNotifier> notifier = CreateCommandNotifier())
        notifier->ForceFire_GotEvent(name, status, "");
}

void ZQCommandStarters::RecordCursorHistory(int pane, const ZQPath& directory, const std::string& name)
{
    FileOperatorServices().SetLineCursor(pane, directory, name);
}

bool ZQCommandStarters::RecordDestinationHistory(const ZQPath& directory)
{
    // An empty destination is never recorded. Otherwise the answer is whatever the installed
    // services return, which is false while nothing is installed.
    return !directory.IsEmpty() && CommandStarterServices().RecordDestination(directory);
}

bool ZQCommandStarters::IssueMarkedCommand(int pane, StartMethod start, const std::string& name, Marks marks)
{
    ZQFileOperator* live = CurrentList(pane);
    // Nothing happens without a list or a target, and nothing is reported either.
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot)
        return false;
    std::unique_ptr<ZQFileOperator> snapshot = live->SnapshotTargets();
    // The snapshot, not the live pane, carries the lock mode into the thread.
    snapshot->SetLockMode(LockModeOf(marks == Marks::kWrite));
    // The path and the cursor name are read before the snapshot is moved into the slot, because
    // the moved-from pointer cannot be used afterwards.
    const ZQPath path = snapshot->GetPath();
    const std::string cursorName = FirstTargetName(*snapshot);
    slot->SetSource(std::move(snapshot));
    // Marked commands work only on their sources, so the slot gets no destination.
    slot->SetDestination(nullptr);
    RecordCursorHistory(pane, path, cursorName);
    // Calls the chosen Start method of the slot through a member-function pointer.
    const int result = ((*slot).*start)();
    if (result != ZQFileOperator::kDone) {
        ReportCommandResult(name, result);
        return false;
    }
    // Only a successful start marks the live pane modified and puts marks on it.
    live->SetModified(true);
    PutMarks(*live, marks);
    return true;
}

bool ZQCommandStarters::IssuePaneCommand(int pane, bool toOtherPane, StartMethod start, const std::string& name,
                                         Marks marks)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot)
        return false;
    // The destination is made before the snapshot, so a cancelled selection leaves the slot and
    // the pane untouched.
    std::unique_ptr<ZQFileOperator> destination = MakeDestination(pane, toOtherPane, *live, name);
    if (!destination)
        return false;
    std::unique_ptr<ZQFileOperator> snapshot = live->SnapshotTargets();
    snapshot->SetLockMode(LockModeOf(marks == Marks::kWrite));
    const ZQPath path = snapshot->GetPath();
    const std::string cursorName = FirstTargetName(*snapshot);
    const ZQPath destinationPath = destination->GetPath();
    slot->SetSource(std::move(snapshot));
    slot->SetDestination(std::move(destination));
    RecordCursorHistory(pane, path, cursorName);
    RecordDestinationHistory(destinationPath);
    const int result = ((*slot).*start)();
    if (result != ZQFileOperator::kDone) {
        ReportCommandResult(name, result);
        return false;
    }
    PutMarks(*live, marks);
    return true;
}

std::unique_ptr<ZQFileOperator> ZQCommandStarters::MakeDestination(int pane, bool toOtherPane,
                                                                    const ZQFileOperator& live, const std::string& name)
{
    if (toOtherPane) {
        ZQFileOperator* other = OtherList(pane);
        if (!other)
            return nullptr;
        // The other pane is marked modified before it is cloned for the thread.
        other->SetModified(true);
        return CloneOf(*other);
    }
    // The selection starts in the nearest existing directory of the source pane's path.
    const ZQPath initial = ExistingDirectory(live.GetPath());
    const ZQPath chosen = CommandStarterServices().SelectDestination(initial, name + "先選択");
    // An empty answer means the user cancelled; it is reported as a cancelled command.
    if (chosen.IsEmpty()) {
        ReportCommandResult(name, ZQFileOperator::kCancelled);
        return nullptr;
    }
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // Without a factory, or when the folder cannot be made, the result is null and the command is
    // not started.
    std::unique_ptr<ZQFileOperator> folder = factory ? factory->CreateFolder(chosen) : nullptr;
    if (folder)
        folder->Reload(chosen);
    return folder;
}

ZQFileOperator* ZQCommandStarters::CurrentList(int pane)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetCurrentList(pane) : nullptr;
}

ZQFileOperator* ZQCommandStarters::OtherList(int pane)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetOtherPaneList(pane) : nullptr;
}

bool ZQCommandStarters::HasTarget(const ZQFileOperator& list)
{
    // A list has a target when FirstTarget lies inside its items; an index at or past GetCount
    // means none.
    return list.FirstTarget() < list.GetCount();
}

std::shared_ptr<ZQCommandThread> ZQCommandStarters::PickSlot()
{
    // A negative index means every command thread is busy; the user hears a beep and reads a
    // status line.
    const int index = ZQCommandThread::PickIdle();
    if (index < 0) {
        ReportAllThreadsBusy();
        return nullptr;
    }
    return ZQCommandThread::Get(index);
}

std::unique_ptr<ZQFileOperator> ZQCommandStarters::CloneOf(const ZQFileOperator& list)
{
    std::unique_ptr<ZQFileList> clone = list.Clone();
    // Clone returns the base list type. Ownership moves to the new pointer only after the cast
    // succeeds; when it fails, clone still deletes the copy.
    auto* folder = dynamic_cast<ZQFileOperator*>(clone.get());
    if (!folder)
        return nullptr;
    clone.release();
    return std::unique_ptr<ZQFileOperator>(folder);
}

std::unique_ptr<ZQFileOperator> ZQCommandStarters::CloneFor(const ZQFileOperator& list, std::uint32_t lockMode)
{
    std::unique_ptr<ZQFileOperator> clone = CloneOf(list);
    if (clone)
        clone->SetLockMode(lockMode);
    return clone;
}

bool ZQCommandStarters::GiveClone(ZQFileOperator& live, ZQCommandThread& slot, std::uint32_t lockMode)
{
    // The live list is marked modified even when no clone can be made.
    live.SetModified(true);
    std::unique_ptr<ZQFileOperator> clone = CloneFor(live, lockMode);
    if (!clone)
        return false;
    slot.SetSource(std::move(clone));
    slot.SetDestination(nullptr);
    return true;
}

std::string ZQCommandStarters::FirstTargetName(const ZQFileList& list)
{
    // ItemAt may answer null, and the name is then empty.
    const ZQFileItem* item = list.ItemAt(list.FirstTarget());
    return item ? item->GetNameText() : std::string();
}

ZQPath ZQCommandStarters::ExistingDirectory(ZQPath path)
{
    // The path is a copy, so climbing to an existing directory leaves the caller's path as it was.
    if (!path.IsDirectory())
        path.ClimbToExistingDir();
    return path;
}

void ZQCommandStarters::PutMarks(ZQFileOperator& live, Marks marks)
{
    // Write marks lock the targets for writing; every other Marks value locks them for reading.
    if (marks == Marks::kWrite)
        live.LockTargetsWrite();
    else
        live.LockTargetsRead();
}
