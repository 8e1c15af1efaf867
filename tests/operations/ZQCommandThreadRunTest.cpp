/*
 * Runs ZQCommandThread slots on ZQFakeFolder sources and destinations, whose operations are logged
 * and answered by a per-test script, to check a command's life from start to end. A Start* call
 * checks capabilities and targets on the calling thread and either refuses at once or hands the
 * command to a thread. That thread waits for directory locks, runs the body, then finishes: the
 * report's closing line, the final state, releasing the locks, a beep and a posted folder refresh.
 * Whoever sees the slot idle also sees everything else finished. SeenByOthers asks a separate
 * observer thread for the lock level, so the answer shows the locks the command threads hold.
 */
#include "operations/ZQCommandThread.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCancelException.h"
#include "workers/ZQDirectoryLocks.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/operations/ZQCommandThreadFixture.h"
#include "tests/support/ZQOwnerThread.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr std::uint32_t kLocal = ZQFileOperator::kLocalCapabilities;
// An archive that can be copied from and copied into.
constexpr std::uint32_t kArchive = ZQFileOperator::kCopyFrom | ZQFileOperator::kCopyInto | ZQFileOperator::kArchive;
// A tray can only take copies.
constexpr std::uint32_t kTray = ZQFileOperator::kCopyInto | ZQFileOperator::kFileTray;

class ZQCommandThreadRunTest : public ZQCommandThreadFixture {
protected:
    /// Waits until the slot is idle and its thread has returned.
    void WaitDone(const std::shared_ptr<ZQCommandThread>& slot)
    {
        ASSERT_TRUE(WaitUntil([&] { return !slot->IsBusy(); }));
        ASSERT_TRUE(WaitForCommands());
    }

    /// The conflict level another thread sees at `path`.
    int SeenByOthers(const std::string& path)
    {
        // Runs the query on the observer thread and hands back its result.
        return observer.Do([&] { return ZQDirectoryLocks::Instance().ConflictLevel(path); });
    }

    ZQOwnerThread observer;
};

// A delete runs its scripted body under a write lock with read and change lock mode. It then ends
// with the closing line, full progress, a placeholder source that keeps the paths, an info beep,
// one posted refresh and four events.
TEST_F(ZQCommandThreadRunTest, CommandRunsAndFinishes)
{
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal));
    std::atomic<int> lockSeen{-1};
    std::atomic<std::uint32_t> lockMode{0};
    // The script runs on the command thread, so it samples the lock and the lock mode while the
    // command holds them.
    SetScript([&](const std::string&, ZQCommandThread& running) {
        lockSeen = SeenByOthers("T:\\src");
        lockMode = running.GetSource()->GetLockMode();
        running.SetCurrentItem("a.txt");
        running.GetReport().AppendText("削除\r\na.txt...削除");
        return ZQFileOperator::kDone;
    });
    ASSERT_EQ(slot->StartDelete(), ZQFileOperator::kDone);
    WaitDone(slot);

    EXPECT_EQ(log->Calls().front(), "DeleteTargets");
    // While the delete runs, another thread sees T:\src locked at write level.
    EXPECT_EQ(lockSeen, ZQDirectoryLocks::kWrite);
    EXPECT_EQ(lockMode, ZQFileList::kLockRead | ZQFileList::kLockChange);
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kDone);
    EXPECT_EQ(slot->GetProgress(), 100);
    EXPECT_EQ(slot->GetName(), "削除");
    EXPECT_EQ(slot->GetReport().GetTitle(), "削除／実行結果");
    EXPECT_EQ(slot->GetReport().GetText(), "削除\r\na.txt...削除\r\n正常終了しました");
    // After the finish, the current item shows the folder in parentheses instead of the last item
    // the body set.
    EXPECT_EQ(slot->GetCurrentItem(), "(T:\\src)");
    EXPECT_EQ(slot->DisplayText(), "削除正常終了:(T:\\src)");
    // The snapshot is gone; an empty placeholder keeps its paths.
    ASSERT_NE(slot->GetSource(), nullptr);
    // Capabilities of 0 mark the placeholder: it can do nothing, but it still answers for both
    // paths.
    EXPECT_EQ(slot->GetSource()->GetCapabilities(), 0u);
    EXPECT_EQ(slot->GetSource()->GetPath().GetText(), "T:\\src");
    EXPECT_EQ(slot->GetSource()->GetRealPath().GetText(), "T:\\src");
    EXPECT_EQ(SeenByOthers("T:\\src"), 0);
    EXPECT_EQ(ui.Beeps(), std::vector<unsigned int>{MB_ICONINFORMATION});
    EXPECT_EQ(ui.PostedCount(), 1) << "the source folder is refreshed";
    // The events follow the command's states in order: initialising, waiting for locks, running,
    // done.
    EXPECT_EQ(events->Raised(), (std::vector<std::string>{"削除|初期化中|", "削除|ロック解放待ち|", "削除|実行中|",
                                                          "削除|正常終了|"}));
    EXPECT_EQ(events->Made(), 2) << "one notifier for the slot, one on the command thread";
}

// Every way a body can end, by a returned code or by any throw, goes through the same finish: the
// state, at most one closing line, both folders' locks released, and a destination placeholder
// that keeps its real path.
TEST_F(ZQCommandThreadRunTest, ResultsAndFailuresEndThroughFinish)
{
    // The codes 4 to 7 map to done, cancelled, skipped and failed; skipped adds no closing line; a
    // thrown ZQCancelException counts as 5, and any other throw, even of an int, counts as 7.
    struct Row {
        const char* what;
        std::function<int()> body;
        int state;
        const char* closing;
    } rows[] = {
        {"done", [] { return 4; }, 4, "\r\n正常終了しました"},
        {"cancelled", [] { return 5; }, 5, "\r\nキャンセルされました"},
        {"skipped", [] { return 6; }, 6, ""},
        {"failed", [] { return 7; }, 7, "\r\n異常終了しました"},
        {"cancel thrown", []() -> int { throw ZQCancelException(); }, 5, "\r\nキャンセルされました"},
        {"anything else thrown", []() -> int { throw std::runtime_error("broken"); }, 7, "\r\n異常終了しました"},
        {"not even an exception", []() -> int { throw 42; }, 7, "\r\n異常終了しました"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        slot->SetDestination(Folder("T:\\dst", kLocal));
        // The script captures row by reference; this is safe only because WaitDone returns before
        // the loop moves on.
        SetScript([&](const std::string&, ZQCommandThread&) { return row.body(); });
        ASSERT_EQ(slot->StartCopy(), ZQFileOperator::kDone);
        WaitDone(slot);
        EXPECT_EQ(slot->GetState(), row.state);
        EXPECT_EQ(slot->GetReport().GetText(), row.closing);
        EXPECT_EQ(SeenByOthers("T:\\src"), 0);
        EXPECT_EQ(SeenByOthers("T:\\dst"), 0);
        EXPECT_EQ(slot->GetDestination()->GetRealPath().GetText(), "T:\\dst");
    }
}

TEST_F(ZQCommandThreadRunTest, WhoeverSeesTheSlotIdleSeesItComplete)
{
    // The final state comes last: a user-interface thread that finds the
    // slot idle may show its report or pick it again at once.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        ASSERT_EQ(slot->StartTimestamp(), ZQFileOperator::kDone);
        // Spins without sleeping, to catch the first moment the slot turns idle; every check after
        // the loop must already hold at that moment.
        while (slot->IsBusy()) {
        }
        EXPECT_EQ(slot->GetReport().GetText(), "\r\n正常終了しました");
        EXPECT_EQ(slot->GetCurrentItem(), "(T:\\src)");
        EXPECT_EQ(SeenByOthers("T:\\src"), 0);
        const auto raised = events->Raised();
        // The final event has already been raised when the slot is seen idle.
        EXPECT_EQ(raised.back(), "タイムスタンプ変更|正常終了|");
        // Waits for the thread itself to return before the next round makes a new slot.
        ASSERT_TRUE(WaitForCommands());
    }
}

// A move whose destination subfolder is read-locked by another thread waits in kWaitingForLocks.
// When the lock is released the body runs; when the move is cancelled the body is skipped. Either
// way it beeps once and posts the source refresh.
TEST_F(ZQCommandThreadRunTest, WaitsForLocksUntilGrantedOrCancelled)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "granted");
        ZQOwnerThread other;
        // A read lock on T:\dst\sub, taken by another thread, is enough to hold back a move into
        // T:\dst.
        ASSERT_TRUE(other.Do([] { return ZQDirectoryLocks::Instance().Acquire("T:\\dst\\sub", ZQDirectoryLocks::kRead); }));
        // Clears the previous round's calls and posted work, so the counts below belong to this
        // round.
        log->calls.clear();
        ui.RunPosted();
        const int beeps = static_cast<int>(ui.Beeps().size());

        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        slot->SetDestination(Folder("T:\\dst", kLocal));
        ASSERT_EQ(slot->StartMove(), ZQFileOperator::kDone);
        ASSERT_TRUE(WaitUntil([&] { return slot->GetState() == ZQCommandThread::kWaitingForLocks; }));
        EXPECT_EQ(slot->DisplayText(), "移動ロック解放待ち:");
        EXPECT_TRUE(slot->IsBusy());
        EXPECT_TRUE(ZQCommandThread::CopyRunningOperators().empty()) << "not one of the process's slots";
        if (cancel)
            slot->RequestCancel();
        else
            other.Do([] { return ZQDirectoryLocks::Instance().ReleaseThread(); });
        WaitDone(slot);

        EXPECT_EQ(slot->GetState(), cancel ? ZQCommandThread::kCancelled : ZQCommandThread::kDone);
        EXPECT_EQ(OperationCalls(), cancel ? std::vector<std::string>{}
                                           : std::vector<std::string>{"MoveTargets T:\\dst"});
        EXPECT_EQ(slot->GetReport().GetText(), cancel ? "\r\nキャンセルされました" : "\r\n正常終了しました");
        EXPECT_EQ(static_cast<int>(ui.Beeps().size()), beeps + 1);
        EXPECT_EQ(ui.PostedCount(), 1) << "the source folder is refreshed also after a cancel";
        // Frees the cancelled round's lock before the next round; in the granted round it is
        // already free.
        other.Do([] { return ZQDirectoryLocks::Instance().ReleaseThread(); });
    }
}

// A delete of a folder waits for a copy into it, however either names the
// folder: by another drive letter, or through a link.
TEST_F(ZQCommandThreadRunTest, TwoCommandsOnOneFolderByTwoNamesTakeTurns)
{
    ZQTempTree tree{std::initializer_list<std::string>{"src/", "x/"}};
    std::filesystem::create_directory_symlink(tree.Host("x"), tree.Host("link"));
    const ZQScopedDrives drives({{'T', tree.Root()}, {'W', tree.Host("x")}});
    for (const char* other : {"W:\\", "T:\\link"}) {
        SCOPED_TRACE(other);
        std::atomic<bool> copying{false};
        std::atomic<bool> released{false};
        std::atomic<bool> deletedWhileCopying{false};
        // The copy body blocks until released; any other call that runs before the release means
        // the delete overlapped the copy.
        SetScript([&](const std::string& call, ZQCommandThread&) {
            // rfind at position 0 is a prefix test.
            if (call.rfind("CopyTargets", 0) == 0) {
                copying = true;
                WaitUntil([&] { return released.load(); });
            } else if (!released) {
                deletedWhileCopying = true;
            }
            return ZQFileOperator::kDone;
        });
        auto copy = NewSlot();
        copy->SetSource(Folder("T:\\src", kLocal));
        copy->SetDestination(Folder("T:\\x", kLocal));
        ASSERT_EQ(copy->StartCopy(), ZQFileOperator::kDone);
        ASSERT_TRUE(WaitUntil([&] { return copying.load(); }));
        auto remove = NewSlot();
        remove->SetSource(Folder(other, kLocal));
        ASSERT_EQ(remove->StartDelete(), ZQFileOperator::kDone);
        // The delete must be seen waiting before the copy is let go; otherwise the test could pass
        // without the two overlapping.
        ASSERT_TRUE(WaitUntil([&] { return remove->GetState() == ZQCommandThread::kWaitingForLocks; }));
        released = true;
        WaitDone(copy);
        WaitDone(remove);
        EXPECT_FALSE(deletedWhileCopying);
        EXPECT_EQ(remove->GetState(), ZQCommandThread::kDone);
    }
}

TEST_F(ZQCommandThreadRunTest, StartChecksModesAndOperations)
{
    using Start = std::function<int(ZQCommandThread&)>;
    const std::vector<std::string> none;
    // Each row gives a source kind and its items, an optional destination kind, the start, its
    // answer (4 started and ended done, 7 refused before any thread), the mode and the calls
    // logged. Note that compress runs even when the only item is "..".
    struct Row {
        const char* what;
        std::uint32_t source;
        // A trailing backslash marks a folder item, e.g. "sub\\" becomes the drop target
        // T:\src\sub.
        std::vector<std::string> items;
        std::uint32_t destination;  // 0: none
        Start start;
        int answer;
        // 1 where the destination drives the copy and logs CopyInto with the source path,
        // otherwise 0.
        int mode;
        std::vector<std::string> calls;
    } rows[] = {
        {"copy", kLocal, {"a"}, kLocal, &ZQCommandThread::StartCopy, 4, 0, {"CopyTargets T:\\dst"}},
        {"copy into a tray", kLocal, {"a"}, kTray, &ZQCommandThread::StartCopy, 4, 1, {"CopyInto T:\\src"}},
        {"copy into an archive", kLocal, {"a"}, kArchive, &ZQCommandThread::StartCopy, 4, 1, {"CopyInto T:\\src"}},
        {"archive into archive", kArchive, {"a"}, kArchive, &ZQCommandThread::StartCopy, 4, 1,
         {"ExtractTargets ", "CopyInto T:\\src"}},
        {"archive into tray", kArchive, {"a"}, kTray, &ZQCommandThread::StartCopy, 7, 0, none},
        {"copy from a tray", kTray, {"a"}, kLocal, &ZQCommandThread::StartCopy, 7, 0, none},
        {"copy without destination", kLocal, {"a"}, 0, &ZQCommandThread::StartCopy, 7, 0, none},
        {"copy into a CD-ROM", kLocal, {"a"}, ZQFileOperator::kCdromCapabilities, &ZQCommandThread::StartCopy, 7, 0,
         none},
        {"move", kLocal, {"a"}, kLocal, &ZQCommandThread::StartMove, 4, 0, {"MoveTargets T:\\dst"}},
        {"move out of an archive", kArchive, {"a"}, kLocal, &ZQCommandThread::StartMove, 7, 0, none},
        {"delete", kLocal, {"a"}, 0, &ZQCommandThread::StartDelete, 4, 0, {"DeleteTargets"}},
        {"delete with the cursor on ..", kLocal, {"..\\"}, 0, &ZQCommandThread::StartDelete, 7, 0, none},
        {"delete from a CD-ROM", ZQFileOperator::kCdromCapabilities, {"a"}, 0, &ZQCommandThread::StartDelete, 7, 0,
         none},
        {"recycle", kLocal, {"a"}, 0, &ZQCommandThread::StartRecycle, 4, 0, {"RecycleTargets"}},
        {"recycle in an archive", kArchive, {"a"}, 0, &ZQCommandThread::StartRecycle, 7, 0, none},
        {"time stamps", kLocal, {"a"}, 0, &ZQCommandThread::StartTimestamp, 4, 0, {"ChangeTimestamps"}},
        {"attributes", kLocal, {"a"}, 0, &ZQCommandThread::StartAttributes, 4, 0, {"ChangeAttributes"}},
        {"attributes of nothing", kLocal, {}, 0, &ZQCommandThread::StartAttributes, 7, 0, none},
        {"rename", kLocal, {"a"}, 0, &ZQCommandThread::StartRename, 4, 0, {"RenameTargets"}},
        {"compress", kLocal, {".."}, 0,
         [](ZQCommandThread& slot) { return slot.StartCompress({"T:\\a.lzh", false, 0, false}); }, 4, 0,
         {"CompressTargets T:\\a.lzh"}},
        {"compress nothing", kLocal, {}, 0,
         [](ZQCommandThread& slot) { return slot.StartCompress({"T:\\a.lzh", false, 0, false}); }, 7, 0, none},
        {"ISH", kLocal, {"a"}, 0, [](ZQCommandThread& slot) { return slot.StartIshConvert("T:\\out"); }, 4, 0,
         {"IshConvertTargets T:\\out"}},
        {"extract here", kArchive, {"a"}, 0,
         [](ZQCommandThread& slot) { return slot.StartExtract({}, true, false); }, 4, 0,
         {"ExtractTargets T:\\src folder"}},
        {"extract elsewhere", kArchive, {"a"}, 0,
         [](ZQCommandThread& slot) { return slot.StartExtract("T:\\out", false, true); }, 4, 0,
         {"ExtractTargets T:\\out overwrite"}},
        {"extract nothing", kArchive, {}, 0,
         [](ZQCommandThread& slot) { return slot.StartExtract("T:\\out", false, true); }, 7, 0, none},
        {"self-extracting", kArchive, {"a"}, 0,
         [](ZQCommandThread& slot) { return slot.StartSelfExtracting("T:\\out"); }, 4, 0,
         {"MakeSelfExtracting T:\\out"}},
        {"drop on an item", kLocal, {"a", "sub\\"}, 0,
         [](ZQCommandThread& slot) { return slot.StartDropData({{"U:\\x", "U:\\y"}, 2, 1}); }, 4, 0,
         {"PasteFiles U:\\x,U:\\y into T:\\src\\sub effect 2"}},
        {"drop on the folder", kLocal, {"a"}, 0,
         [](ZQCommandThread& slot) { return slot.StartDropFiles({"U:\\x"}, 1); }, 4, 0,
         {"DropFiles U:\\x effect 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        log->calls.clear();
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", row.source, row.items));
        if (row.destination != 0)
            slot->SetDestination(Folder("T:\\dst", row.destination));
        // The answer is checked before waiting, because a refusal never reaches a thread.
        EXPECT_EQ(row.start(*slot), row.answer);
        WaitDone(slot);
        EXPECT_EQ(slot->GetMode(), row.mode);
        // Only a started command ends in kDone; a refusal leaves the slot in kWaitingForCommand.
        EXPECT_EQ(slot->GetState(), row.answer == 4 ? ZQCommandThread::kDone : ZQCommandThread::kWaitingForCommand);
        EXPECT_EQ(OperationCalls(), row.calls);
    }
}

// When the extraction step of an archive-to-archive copy returns 7, the command fails and the
// CopyInto step never runs.
TEST_F(ZQCommandThreadRunTest, ArchiveIntoArchiveStopsWhenTheExtractionFails)
{
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src.zip", kArchive));
    slot->SetDestination(Folder("T:\\dst.zip", kArchive));
    // Only calls starting with "Extract" fail; every other call returns 4.
    SetScript([](const std::string& call, ZQCommandThread&) { return call.rfind("Extract", 0) == 0 ? 7 : 4; });
    ASSERT_EQ(slot->StartCopy(), ZQFileOperator::kDone);
    WaitDone(slot);
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kFailed);
    EXPECT_EQ(OperationCalls(), std::vector<std::string>{"ExtractTargets "}) << "no CopyInto";
    EXPECT_EQ(slot->GetCurrentItem(), "(T:\\dst.zip)") << "the destination drove the command";
}

// Rename's body runs while the slot is still initialising, before any lock, so another thread's
// read lock on T:\src does not hold it back.
TEST_F(ZQCommandThreadRunTest, RenameTakesItsLocksItself)
{
    ZQOwnerThread other;
    ASSERT_TRUE(other.Do([] { return ZQDirectoryLocks::Instance().Acquire("T:\\src", ZQDirectoryLocks::kRead); }));
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal));
    std::atomic<int> stateInBody{-1};
    SetScript([&](const std::string&, ZQCommandThread& running) {
        stateInBody = running.GetState();
        return 4;
    });
    ASSERT_EQ(slot->StartRename(), ZQFileOperator::kDone);
    WaitDone(slot);
    EXPECT_EQ(stateInBody, ZQCommandThread::kInitialising) << "the body asks for the names before any lock";
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kDone);
    other.Do([] { return ZQDirectoryLocks::Instance().ReleaseThread(); });
}

// CopyRunningOperators returns copies made when the command started, so the body's later changes
// to its own source (marks cleared, lock mode 0) do not show in them.
TEST_F(ZQCommandThreadRunTest, RunningOperatorsAreCopiesTakenAtTheStart)
{
    std::atomic<bool> release{false};
    SetScript([&](const std::string&, ZQCommandThread& running) {
        // The command changes its snapshot while it runs.
        running.GetSource()->ClearMarks();
        running.GetSource()->SetLockMode(0);
        WaitUntil([&] { return release.load(); });
        return 4;
    });
    // Uses process-wide slot 0, because CopyRunningOperators reports only those slots and not
    // slots made by NewSlot.
    ASSERT_EQ(ZQCommandThread::PickIdle(), 0);
    auto slot = ZQCommandThread::Get(0);
    auto source = Folder("T:\\src", kLocal, {"a", "b", "c"});
    source->MarkAll(true);
    slot->SetSource(std::move(source));
    ASSERT_EQ(slot->StartDelete(), ZQFileOperator::kDone);
    // Waiting for kRunning makes sure the body has started, and so has already changed its source,
    // before the copies are taken.
    ASSERT_TRUE(WaitUntil([&] { return slot->GetState() == ZQCommandThread::kRunning; }));
    const auto copies = ZQCommandThread::CopyRunningOperators();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetPath().GetText(), "T:\\src");
    EXPECT_EQ(copies[0]->GetMarkCount(), 3);
    EXPECT_EQ(copies[0]->GetLockMode(), ZQFileList::kLockRead | ZQFileList::kLockChange);
    EXPECT_TRUE(ZQCommandThread::AnyCommandBusy());
    release = true;
    WaitDone(slot);
    EXPECT_TRUE(ZQCommandThread::CopyRunningOperators().empty());
    EXPECT_FALSE(ZQCommandThread::AnyCommandBusy());
}

// DestroyAll cancels a paused command and blocks until its thread returns, and the slot and its
// locks go with it.
TEST_F(ZQCommandThreadRunTest, ExitCancelsAndWaitsForRunningCommands)
{
    std::atomic<bool> returned{false};
    SetScript([&](const std::string&, ZQCommandThread& running) {
        // Paused, as while the cancel dialog is open; it checks for a
        // cancel between its pauses.
        while (!running.IsCancelRequested() || running.IsPaused())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        returned = true;
        return 5;
    });
    // Only a weak reference outlives the block, so the slot's life depends on DestroyAll and the
    // command thread alone.
    std::weak_ptr<ZQCommandThread> watched;
    {
        auto slot = ZQCommandThread::Get(0);
        slot->SetSource(Folder("T:\\src", kLocal));
        ASSERT_EQ(slot->StartRecycle(), ZQFileOperator::kDone);
        // The body's loop ends only when the command is cancelled and not paused, so DestroyAll
        // returning at all shows that it lifts the pause as well as cancelling.
        ZQCommandThread::SetPauseAll(true);
        watched = slot;
    }
    ZQCommandThread::DestroyAll();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(watched.expired()) << "the slot went with its thread";
    EXPECT_EQ(zqoperations::detail::ZQRunningCommands::Count(), 0);
    EXPECT_EQ(SeenByOthers("T:\\src"), 0);
}

// Sort write asks first: No or Cancel returns kCancelled and runs nothing, while Yes runs with
// every item marked except the parent entry, write-locked ones included.
TEST_F(ZQCommandThreadRunTest, SortWriteAsksAndTakesEveryItem)
{
    for (const int answer : {IDNO, IDCANCEL, IDYES}) {
        SCOPED_TRACE(answer);
        log->calls.clear();
        ui.QueueAnswer(answer);
        auto slot = NewSlot();
        auto source = Folder("T:\\src", kLocal, {"..\\", "a", "b", "c"});
        // Item 2 is "a", after "..\\"; its write lock must not keep it out of the three marks.
        source->ItemAt(2)->AddFlags(ZQFileItem::kWriteLocked);
        slot->SetSource(std::move(source));
        std::atomic<std::uint32_t> lockMode{0};
        SetScript([&](const std::string&, ZQCommandThread& running) {
            lockMode = running.GetSource()->GetLockMode();
            return 4;
        });
        const int result = slot->StartSortWrite();
        WaitDone(slot);
        EXPECT_EQ(ui.Boxes().back().text, "ファイルやディレクトリの並び順を書き込みますか？");
        EXPECT_EQ(ui.Boxes().back().caption, "ソート書き込み");
        if (answer != IDYES) {
            EXPECT_EQ(result, ZQFileOperator::kCancelled);
            EXPECT_EQ(slot->GetState(), ZQCommandThread::kWaitingForCommand);
            continue;
        }
        EXPECT_EQ(result, ZQFileOperator::kDone);
        EXPECT_EQ(log->Calls().front(), "WriteSortOrder marks 3") << "the write-locked item too; never ..";
        // Sort write takes the change and put-back lock modes, without read.
        EXPECT_EQ(lockMode, ZQFileList::kLockChange | ZQFileList::kLockPutBack);
    }
}

// The clipboard is read when the paste starts, not when its thread runs; an empty clipboard makes
// the paste fail without any call.
TEST_F(ZQCommandThreadRunTest, PasteReadsTheClipboardAtTheStart)
{
    ZQRecordingOperatorServices services;
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        log->calls.clear();
        services.clipboardPaths = offered ? std::vector<std::string>{"U:\\a", "U:\\b"} : std::vector<std::string>{};
        services.clipboardEffect = 2;
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        ASSERT_EQ(slot->StartPaste(), ZQFileOperator::kDone);
        // What is on the clipboard later no longer matters.
        services.clipboardPaths = {"U:\\late"};
        WaitDone(slot);
        EXPECT_EQ(slot->GetState(), offered ? ZQCommandThread::kDone : ZQCommandThread::kFailed);
        EXPECT_EQ(OperationCalls(), offered ? std::vector<std::string>{"PasteFiles U:\\a,U:\\b into T:\\src effect 2"}
                                            : std::vector<std::string>{});
    }
}

// `x-special/gnome-copied-files` holding "copy", a good file and entries
// that are no local path: the good file is pasted, each other entry is
// named on a line and counted, and the paste does not end as done. With
// nothing good, nothing reaches the folder.
TEST_F(ZQCommandThreadRunTest, APasteNamesEveryEntryThatIsNoLocalPath)
{
    ZQRecordingOperatorServices services;
    const std::vector<std::string> others = {"relative/path", "file://otherhost/etc/passwd", "smb://server/share/x"};
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good);
        log->calls.clear();
        services.clipboardPaths = others;
        if (good)
            services.clipboardPaths.insert(services.clipboardPaths.begin() + 1, "U:\\a.txt");
        services.clipboardEffect = 1;
        auto slot = NewSlot();
        slot->SetSource(Folder("T:\\src", kLocal));
        ASSERT_EQ(slot->StartPaste(), ZQFileOperator::kDone);
        WaitDone(slot);

        // Even after the good file is pasted, any bad entry keeps the paste from ending as done.
        EXPECT_EQ(slot->GetState(), ZQCommandThread::kFailed);
        EXPECT_EQ(OperationCalls(), good ? std::vector<std::string>{"PasteFiles U:\\a.txt into T:\\src effect 1"}
                                         : std::vector<std::string>{});
        const std::string report = slot->GetReport().GetText();
        for (const std::string& entry : others)
            EXPECT_NE(report.find(entry + "...ローカルのパスではないため処理しません\r\n"), std::string::npos)
                << report;
        if (!good) {
            // With no good entry, the report's count covers all three bad entries.
            EXPECT_NE(report.find("3 個の項目を処理できませんでした"), std::string::npos) << report;
        }
    }
}

// BeginDrag runs the drag on the calling thread: no thread, no events, and the state is left as it
// was; a folder with no items makes it fail.
TEST_F(ZQCommandThreadRunTest, DragRunsAtOnceWithoutAThread)
{
    auto slot = NewSlot();
    slot->SetSource(Folder("T:\\src", kLocal));
    EXPECT_EQ(slot->BeginDrag(), ZQFileOperator::kDone);
    EXPECT_EQ(log->Calls(), std::vector<std::string>{"DragTargets 7"});
    EXPECT_EQ(slot->GetState(), ZQCommandThread::kWaitingForCommand);
    EXPECT_TRUE(events->Raised().empty());
    // An empty folder gives nothing to drag.
    slot->SetSource(Folder("T:\\empty", kLocal, {}));
    EXPECT_EQ(slot->BeginDrag(), ZQFileOperator::kFailed);
}

}  // namespace
