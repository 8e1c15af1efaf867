#pragma once
// The command starters: each turns one file-view command on a pane (0 or
// 1) into a running command thread. Every threaded starter runs the same
// chain: the pane's current folder object, something to work on, an idle
// command slot ("全てのスレッドが実行中です" and a warning beep when both are
// busy), a destination chosen or asked for, a private copy of the folder
// object for the slot (the thread never touches the live list), the
// directory history, the slot's start method, and then either the lock
// marks on the live items (read "○" or write "×") or the report of why the
// command did not start: "コピー:異常終了" in the status bar and the
// automation event. The shortcut and clipboard commands run at once on the
// calling thread without a slot.
//
// Each answers true when a command thread was started (the immediate ones:
// when the operation succeeded). User-interface thread only.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZQCommandThread;
class ZQFileList;
class ZQFileOperator;
struct ZQCommandDrop;

class ZQCommandStarters {
public:
    ZQCommandStarters() = delete;

    /// The copy of the marked files into the other pane's folder, or into
    /// a folder asked for.
    static bool IssueCopy(int pane, bool toOtherPane);
    static bool IssueMove(int pane, bool toOtherPane);
    static bool IssueDelete(int pane);
    static bool IssueRecycle(int pane);
    static bool IssueTimestamp(int pane);
    static bool IssueAttributes(int pane);
    static bool IssueRename(int pane);
    /// An archive of the targets, in this pane's folder or the other's.
    static bool IssueCompress(int pane, bool toOtherPane);
    /// ISH files of the targets; with `shift` the output folder offered is
    /// the other pane's.
    static bool IssueIshConvert(int pane, bool shift);
    /// Extraction into the other pane's folder, or a folder named after
    /// the archive, or wherever the extraction dialog says.
    static bool IssueExtract(int pane, bool toOtherPane, bool folderPerArchive);
    static bool IssueSelfExtracting(int pane);
    static bool IssueMakeDirectory(int pane);
    static bool IssueSortWrite(int pane);
    /// Entry `index` of the send-to folder.
    static bool IssueSendTo(int pane, int index);
    static bool IssueDrag(int pane);
    /// Files dropped on an item of the pane, or on its folder.
    static bool IssueDropData(int pane, const ZQCommandDrop& drop);
    static bool IssueDropFiles(int pane, const std::vector<std::string>& paths, plat::DWORD effect);
    /// The clipboard's files into the pane's folder, or into `destination`
    /// (a folder the pane shows an item of).
    static bool IssuePaste(int pane, const ZQPath& destination = {});
    /// Shortcuts to the targets in the same folder or the other pane's.
    static bool IssueCreateShortcuts(int pane, bool toOtherPane);
    static bool IssueClipboardCopy(int pane, bool cut);

    // What the starters share.

    /// The warning beep and "全てのスレッドが実行中です" in the status bar.
    static void ReportAllThreadsBusy();
    /// The automation event and name + ":" + the state's text in the
    /// status bar: ("コピー", 7) ⇒ "コピー:異常終了".
    static void ReportCommandResult(const std::string& name, int result);
    /// Raises GotEvent(name, status, "") so that add-ins hear of commands
    /// that did not start too; nothing when there is no notifier.
    static void NotifyCommandResult(const std::string& name, const std::string& status);
    /// Records `directory` with the cursor on `name` as the current entry
    /// of the history line of the pane's current tab.
    static void RecordCursorHistory(int pane, const ZQPath& directory, const std::string& name);
    /// Puts `directory` first in the list of recent destinations; false
    /// when there is none to record, or no list.
    static bool RecordDestinationHistory(const ZQPath& directory);

private:
    /// A slot's start method without arguments.
    using StartMethod = int (ZQCommandThread::*)();
    /// The lock marks a started command leaves on the live items.
    enum class Marks { kRead, kWrite };

    static bool IssueMarkedCommand(int pane, StartMethod start, const std::string& name, Marks marks);
    static bool IssuePaneCommand(int pane, bool toOtherPane, StartMethod start, const std::string& name,
                                 Marks marks);
    /// The destination folder object of a copy or move; null when there is
    /// none (after the report when the user cancelled).
    static std::unique_ptr<ZQFileOperator> MakeDestination(int pane, bool toOtherPane, const ZQFileOperator& live,
                                                           const std::string& name);

    /// The pane's current folder object; null for none.
    static ZQFileOperator* CurrentList(int pane);
    static ZQFileOperator* OtherList(int pane);
    static bool HasTarget(const ZQFileOperator& list);
    /// An idle slot, picked and built afresh; null (after the report) when
    /// both are busy.
    static std::shared_ptr<ZQCommandThread> PickSlot();
    /// A full copy of `list`; null when its kind gives none.
    static std::unique_ptr<ZQFileOperator> CloneOf(const ZQFileOperator& list);
    /// The same for a slot's source, with the lock mode set.
    static std::unique_ptr<ZQFileOperator> CloneFor(const ZQFileOperator& list, std::uint32_t lockMode);
    /// Sets the live list's modified flag and gives the slot a full copy of
    /// it as its source, without a destination. False when the kind gives
    /// no copy.
    static bool GiveClone(ZQFileOperator& live, ZQCommandThread& slot, std::uint32_t lockMode);
    /// The name of the first target; "" for none.
    static std::string FirstTargetName(const ZQFileList& list);
    /// `path`, climbed to the nearest existing directory when it is none.
    static ZQPath ExistingDirectory(ZQPath path);
    static void PutMarks(ZQFileOperator& live, Marks marks);
    /// The first free name for an archive of `name` in `directory`:
    /// ("C:\out", "notes.txt") ⇒ "C:\out\notes.lzh", or "notes(2).lzh" when taken.
    static ZQPath ProposedArchiveName(const ZQPath& directory, const std::string& name);
};
