#pragma once
// A command slot: one of the two process-wide places where a file command
// runs on a thread of its own while the panes stay usable. A slot holds the
// snapshot folder objects the command works on, the command's name, state,
// percent and current item for the thread-information bar, the pause and
// cancel requests and the result report.
//
// Lifecycle: a starter on the user-interface thread picks an idle slot
// (PickIdle), gets it (Get), hands it its snapshots (SetSource,
// SetDestination) and calls a start method, which checks the folder kinds'
// capabilities and begins the command thread. The thread waits for its
// directory locks (state 2), runs the operation (state 3) and finishes:
// report closing line, current item, snapshots dropped, locks released,
// event raised, and only then the final state (4, 5, 6 or 7) is published,
// so whoever sees the slot idle sees it complete. The source folder is
// then refreshed.
//
// Ownership: slots are shared. The slot array holds one reference per
// slot; a running command thread holds its own until it has returned, so a
// slot picked again (which drops the array's reference) is deleted only
// once its thread is done. The slot owns its snapshots; a snapshot's
// GetCommandThread leads back to the slot while the slot holds it.
//
// Threads: the slot array, the start methods, SetSource, SetDestination
// and the pause and cancel requests belong to the user-interface thread;
// Get, AnyCommandBusy and CopyRunningOperators may be asked from any
// thread. While a command runs, its thread alone touches the snapshots;
// the texts, state and percent are locked; pause and cancel are atomic.
//
// Operation results: ZQFileOperator::Result; a finished slot's state is its
// command's result.

#include "common/ZQPath.h"
#include "filelist/ZQFileOperator.h"
#include "platform/WinTypes.h"
#include "workers/ZQCommandReport.h"
#include "workers/ZQCommandSlot.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZQCommandNotifier;

/// Files dropped on a pane, as plain values read on the user-interface thread.
struct ZQCommandDrop {
    /// The dropped files, in program grammar or as host paths.
    std::vector<std::string> paths;
    /// 1 copy, 2 move, 4 link (0 counts as link).
    plat::DWORD effect = 0;
    /// The item under the drop point; an unlisted index stands for the
    /// folder itself (ZQFileOperator::ResolveItemTarget).
    int index = -1;
};

class ZQCommandThread : public std::enable_shared_from_this<ZQCommandThread>, public ZQCommandSlot {
public:
    /// Slot states; a slot is busy in 1 to 3 and idle otherwise. Finished
    /// slots hold the command's result (4, 5, 6 or 7).
    enum State : int {
        kWaitingForCommand = 0,
        kInitialising = 1,
        kWaitingForLocks = 2,
        kRunning = 3,
        kDone = ZQFileOperator::kDone,
        kCancelled = ZQFileOperator::kCancelled,
        kFailed = ZQFileOperator::kFailed,
    };
    /// Which snapshot drives the command: the source, or the destination
    /// (a copy into a file tray or an archive).
    enum Mode : int {
        kSourceMode = 0,
        kDestinationMode = 1,
    };
    static constexpr int kSlotCount = 2;
    /// The pause between two tries for the directory locks.
    static constexpr std::chrono::milliseconds kLockRetry{500};

    // The slot array.

    /// Slot 0 or 1, built on first use (state 0, an empty ZQNullFiles as
    /// source, no destination, mode 0); null for another index, or after a
    /// message box when memory ran out. Any thread.
    static std::shared_ptr<ZQCommandThread> Get(int index);
    /// Walks the slots for the user-interface thread: First is Get(0), Next
    /// the following slot, null after slot 1.
    static std::shared_ptr<ZQCommandThread> First();
    static std::shared_ptr<ZQCommandThread> Next();
    /// The idle slot started earliest (lower index first on a tie; a slot
    /// not built yet counts as the earliest), or -1 when both are busy. The
    /// chosen slot is dropped from the array, so the next Get builds a fresh
    /// one and its old report is gone.
    static int PickIdle();
    /// Drops both slots at exit. A command still running is asked to cancel
    /// (and unpaused), and the call waits until every command thread has
    /// returned, serving the user-interface thread's pending work meanwhile
    /// so that a thread waiting for an answer can end.
    static void DestroyAll();
    /// True while slot 0 or 1 is busy. Any thread.
    static bool AnyCommandBusy();
    /// Pauses (true) or resumes every busy slot.
    static void SetPauseAll(bool pause);
    /// For each busy slot, a copy of the folder object its command works on
    /// (the source in source mode, the destination in destination mode), as
    /// it was when the command started. Any thread.
    static std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators();
    /// The state's text: 0 "命令待ち", 1 "初期化中", 2 "ロック解放待ち",
    /// 3 "実行中", 4 "正常終了", 5 "キャンセル", 7 "異常終了", else "状況不明".
    static std::string StateName(int state);

    /// State 0, empty texts, percent 0, mode 0, no snapshots, a notifier
    /// when one can be had.
    ZQCommandThread();
    ~ZQCommandThread();
    ZQCommandThread(const ZQCommandThread&) = delete;
    ZQCommandThread& operator=(const ZQCommandThread&) = delete;

    // Snapshots.

    /// Replaces the source (the old one's modified flag is cleared first, so
    /// deleting it never re-packs an archive), links the new one back to
    /// this slot and opens it. Null leaves no source.
    void SetSource(std::unique_ptr<ZQFileOperator> source);
    /// The same for the destination.
    void SetDestination(std::unique_ptr<ZQFileOperator> destination);
    ZQFileOperator* GetSource() const { return m_source.get(); }
    ZQFileOperator* GetDestination() const { return m_destination.get(); }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    /// The source in source mode, the destination in destination mode,
    /// null otherwise.
    ZQFileOperator* ActiveOperator() const;

    // Texts, state and progress.

    /// The command's name; the report's title becomes name + "／実行結果".
    void SetTitle(const std::string& name) override;
    /// Stores states 0 to 7 (others are not stored but still announced).
    /// 4 sets the percent to 100 and closes the report with
    /// "\r\n正常終了しました", 5 with "\r\nキャンセルされました", 7 with
    /// "\r\n異常終了しました". Then raises the event (name, StateName) and
    /// has the thread-information bar redrawn.
    void SetState(int state) override;
    /// Negative percentages are stored as 0.
    void SetProgress(int percent) override;
    /// Stores the text and has the thread-information bar redrawn.
    void SetCurrentItem(const std::string& text) override;
    std::string GetName() const;
    int GetState() const;
    int GetProgress() const;
    std::string GetCurrentItem() const;
    /// name + StateName, then "(37 %)" while running at a percent other
    /// than 0, then ":" and the current item: "コピー実行中(37 %):a.txt".
    std::string DisplayText() const;
    /// States 1 to 3.
    bool IsBusy() const;
    ZQCommandReport& GetReport() override { return m_report; }
    const ZQCommandReport& GetReport() const { return m_report; }

    // The items of the command that failed or were left, counted by the
    // bodies (ZQEngineSlot) across every part of the command.

    /// Counts one; the first one's `line` is kept.
    void CountFailure(const std::string& line);
    int GetFailureCount() const { return m_failures; }
    std::string GetFirstFailure() const;

    // Requests of the user-interface thread, polled by the operation bodies.

    void SetPause(bool pause) { m_pause = pause; }
    bool IsPaused() const override { return m_pause; }
    /// Nothing clears it again; the slot is rebuilt for the next command.
    void RequestCancel() override { m_cancel = true; }
    bool IsCancelRequested() const override { return m_cancel; }

    // Events.

    /// Raises GotEvent(name, status, "") when the slot has a notifier.
    void Notify(const std::string& name, const std::string& status);
    /// Makes a new notifier on the calling thread.
    void RecreateNotifier();

    // The command thread's side.

    /// Waits (state 2) until the directory locks are granted: the source's
    /// real path with `sourceKind` and, unless `destinationKind` is 0, the
    /// destination's with `destinationKind`; then state 3. Throws
    /// ZQCancelException when the command is cancelled while it waits.
    void LockDirectories(int sourceKind, int destinationKind);
    /// Ends the command with `result`; see the class comment. The thread's
    /// directory locks are all released.
    void Finish(int result);

    // Start methods (user-interface thread). Each answers 4 when the thread
    // was begun, 7 when the command is not possible (nothing in the slot
    // changes then), or as stated. A thread that cannot be begun finishes
    // the slot as 7 and answers 7.

    /// Source capability 0x1 and destination 0x2; not from an archive into a
    /// file tray. Into a tray or an archive the destination drives the
    /// command (mode 1; from an archive the targets are extracted first).
    int StartCopy();
    /// Source 0x4 and destination 0x8.
    int StartMove();
    /// A target and 0x80; the user confirms on the command thread.
    int StartDelete();
    /// A target and 0x100.
    int StartRecycle();
    /// A target and 0x200.
    int StartTimestamp();
    /// A target and 0x400.
    int StartAttributes();
    /// A target and 0x1000. The rename body takes its locks itself, after
    /// asking for the new names.
    int StartRename();
    /// A source list that is not empty.
    int StartCompress(const ZQArchiveRequest& request);
    int StartIshConvert(const ZQPath& outputDirectory);
    /// A target. An empty destination is the source's real folder.
    int StartExtract(const ZQPath& destination, bool folderPerArchive, bool overwrite);
    int StartSelfExtracting(const ZQPath& outputDirectory);
    /// Creates the source's real folder navigated by `name`; never refused
    /// here. On success the current pane's cursor goes to the new folder.
    int StartMakeDirectory(const std::string& name);
    /// A source list that is not empty, capability 0x2000 and a Yes to the
    /// question; No or Cancel answers 5. Every item takes part.
    int StartSortWrite();
    /// Entry `index` of the send-to folder (ZQSendToFolder). A shortcut to
    /// a folder copies the targets there (moves them when both lie on the
    /// same drive or share): 4. Another entry is started as a program with
    /// the targets' host paths as its arguments, without a thread: 3, or 7
    /// when it cannot be started. 7 for an index without an entry.
    int StartSendTo(int index);
    /// Files dropped on the item `drop.index` (or the folder): copied,
    /// moved or linked into what the item stands for.
    int StartDropData(const ZQCommandDrop& drop);
    /// Files dropped on the folder itself.
    int StartDropFiles(const std::vector<std::string>& paths, plat::DWORD effect);
    /// Pastes the files the clipboard offers now (read here, on the
    /// user-interface thread) into `destination`, or the source's real
    /// folder when it is empty; the command fails when it offers none.
    int StartPaste(const ZQPath& destination = {});
    /// Drags the source's targets at once, on the calling thread: what
    /// ZQFileOperator::DragTargets answers; no thread, no state change.
    int BeginDrag();

private:
    using Operation = std::function<int(ZQCommandThread&)>;

    /// What a start method sets up before the thread begins.
    struct Plan {
        std::string title;
        int mode = kSourceMode;
        /// The source snapshot's lock mode (ZQFileList::kLockRead ...).
        std::uint32_t lockMode = 0;
        /// The directory locks the thread waits for; 0 and 0: none.
        int sourceKind = 0;
        int destinationKind = 0;
    };

    /// A copy of the same kind; null when the kind gives none.
    static std::unique_ptr<ZQFileOperator> CloneOperator(const ZQFileOperator& folder);

    bool HasTarget() const;
    bool HasItems() const;
    int Launch(const Plan& plan, Operation operation);
    void RunProcedure(const Plan& plan, const Operation& operation);
    int StartShortcutTarget(const ZQPath& target);
    /// Pastes the local `paths`; the `others` of the clipboard's list are
    /// named on lines of their own and counted.
    static int PasteLocalFiles(ZQCommandThread& slot, const std::vector<std::string>& paths,
                               const std::vector<std::string>& others, const ZQPath& target, plat::DWORD effect);
    int StartProgramEntry(const std::string& program);
    void CloseReport(int state);
    void PublishState(int state);
    std::unique_ptr<ZQFileOperator> TakeNullSuccessor(const ZQFileOperator& old) const;

    std::uint64_t m_startOrder;
    std::unique_ptr<ZQFileOperator> m_source;
    std::unique_ptr<ZQFileOperator> m_destination;
    std::atomic<int> m_mode{kSourceMode};

    mutable std::mutex m_lock;  // guards the four fields below
    std::string m_name;
    int m_state = kWaitingForCommand;
    int m_percent = 0;
    std::string m_currentItem;

    mutable std::mutex m_viewLock;  // guards m_runningView
    /// A copy of the active snapshot, taken when the command started and
    /// kept while it runs, for CopyRunningOperators: the thread may change
    /// the snapshot itself at any time.
    std::unique_ptr<ZQFileOperator> m_runningView;

    mutable std::mutex m_notifierLock;  // guards m_notifier
    std::shared_ptr<ZQCommandNotifier> m_notifier;

    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_cancel{false};

    std::atomic<int> m_failures{0};
    mutable std::mutex m_failureLock;  // guards m_firstFailure
    std::string m_firstFailure;
    ZQCommandReport m_report;
};
