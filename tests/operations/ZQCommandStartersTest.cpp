/*
 * Tests the pane-level starters (ZQCommandStarters::Issue*) on a two-pane folder factory, checking
 * what each one refuses, reports and marks before and after its command runs. FakeStarterServices
 * answers destination prompts, cursor moves and destination recording, and logs each call as text.
 * RecordingNotifier appends each GotEvent to a shared EventLog. SetUp clears both process-wide
 * command slots and installs the fakes through their hooks. TearDown first releases this thread's
 * directory locks so held commands can finish, waits for them, then uninstalls the hooks.
 * HoldFolder keeps commands parked in their lock wait, so their lock marks and slot use can be
 * inspected.
 */
#include "operations/ZQCommandStarters.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFileOperatorServices.h"
#include "tests/workers/ZQFunctionNotifierFactory.h"
#include "workers/ZQCommandNotifier.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQCommandThread.h"
#include "workers/ZQDirectoryLocks.h"
#include "operations/ZQOperationBodies.h"
#include "operations/detail/ZQRunningCommands.h"
#include "tests/filelist/ZQFolderFactoryFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Records what the starters record and ask, and answers as told.
class FakeStarterServices final : public ZQCommandStarterServicesStandIn, public ZQFileOperatorServicesStandIn {
public:
    // Every SelectDestination returns this; left default-constructed, it makes a copy end as a
    // cancel, as ACopyAsksForItsDestinationAndACancelIsReported relies on.
    ZQPath destinationAnswer;
    // Each prompt as "title initial-path", or "extraction" for AskExtraction, in call order.
    std::vector<std::string> asked;
    std::vector<std::string> destinations;
    // Each SetLineCursor call as "pane folder name", in call order.
    std::vector<std::string> cursors;

    ZQPath SelectDestination(const ZQPath& initial, const std::string& title) override
    {
        asked.push_back(title + " " + initial.GetText());
        return destinationAnswer;
    }
    // Always declines, so an extraction that has to ask ends without starting a command.
    bool AskExtraction(const ZQPath&, const ZQPath&, ZQExtractionChoice&) override
    {
        asked.push_back("extraction");
        return false;
    }
    bool RecordDestination(const ZQPath& directory) override
    {
        destinations.push_back(directory.GetText());
        return true;
    }
    void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) override
    {
        cursors.push_back(std::to_string(pane) + " " + folder.GetText() + " " + name);
    }
};

/// Every GotEvent as "title|status|info".
struct EventLog {
    // Guards raised, because notifiers can fire from command threads while the test thread reads
    // through Events.
    std::mutex lock;
    std::vector<std::string> raised;
};

class RecordingNotifier final : public ZQCommandNotifier {
public:
    explicit RecordingNotifier(std::shared_ptr<EventLog> log) : m_log(std::move(log)) {}
    void ForceFire_GotEvent(const std::string& title, const std::string& status, const std::string& info) override
    {
        std::lock_guard<std::mutex> hold(m_log->lock);
        m_log->raised.push_back(title + "|" + status + "|" + info);
    }

private:
    std::shared_ptr<EventLog> m_log;
};

class ZQCommandStartersTest : public ZQFolderFactoryTest {
protected:
    void SetUp() override
    {
        ZQFolderFactoryTest::SetUp();
        // Drops any slot left by an earlier test, so both process-wide slots start idle.
        ZQCommandThread::DestroyAll();
        CommandStarterServicesHook().Install(&starterServices);
        // The same fake serves both the starter hook and the file-operator services hook.
        FileOperatorServicesHook().Install(&starterServices);
        CommandNotifierFactoryHook().Install(&notifiers);
    }

    void TearDown() override
    {
        // Releases the lock HoldFolder took on this thread first; otherwise held commands never
        // get their locks and WaitForCommands would run into its deadline.
        ZQDirectoryLocks::Instance().ReleaseThread();
        WaitForCommands();
        ZQCommandThread::DestroyAll();
        CommandNotifierFactoryHook().Install(nullptr);
        // Cleared whether or not the test installed bodies, so a pointer to a test-local
        // ZQOperationBodies is never left installed after that object is gone.
        FileOperatorBodiesHook().Install(nullptr);
        FileOperatorServicesHook().Install(nullptr);
        CommandStarterServicesHook().Install(nullptr);
        ZQFolderFactoryTest::TearDown();
    }

    ZQFileOperator& List(int pane) { return *factory->GetCurrentList(pane); }

    /// Marks the items named in `pane`'s list.
    void Mark(int pane, const std::vector<std::string>& names)
    {
        // Toggles rather than sets, so naming an item that is already marked unmarks it.
        for (const std::string& name : names)
            List(pane).ToggleMarkIndex(List(pane).IndexOfName(name));
    }

    std::uint32_t LockFlagsOf(int pane, const std::string& name)
    {
        // Masks to the lock bits only, so 0 means the item has neither a read nor a write lock
        // mark.
        return List(pane).FindItem(name)->GetFlags() & ZQFileItem::kLockFlags;
    }

    /// Keeps every command on T:\a waiting for its locks.
    void HoldFolder(const std::string& path)
    {
        // Exclusive acquire on the test thread; commands that need the folder stay in their lock
        // wait until ReleaseThread is called from this thread.
        ASSERT_TRUE(ZQDirectoryLocks::Instance().Acquire(ZQPath(path), ZQDirectoryLocks::kExclusive));
    }

    /// Lets the commands run to their end, serving the posted work.
    void WaitForCommands()
    {
        // A 20-second limit, so a command that never ends fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Loops while any command thread is still counted as running or any slot is busy, serving
        // posted UI work on each pass, because finishing commands post a folder refresh.
        while (zqoperations::detail::ZQRunningCommands::Count() != 0 ||
               ZQCommandThread::AnyCommandBusy()) {
            ui.RunPosted();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a command does not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last pass runs whatever was posted just before the loop saw the commands end.
        ui.RunPosted();
    }

    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> hold(events->lock);
        return events->raised;
    }

    FakeStarterServices starterServices;
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
    ZQFunctionNotifierFactory notifiers{[events = events] { return std::make_unique<RecordingNotifier>(events); }};
};

// Fills both slots with commands held by the folder lock, then checks that every other threaded
// starter refuses with a warning beep and the all-threads-busy status text.
TEST_F(ZQCommandStartersTest, WithBothSlotsBusyEveryThreadedCommandBeepsAndSaysSo)
{
    Show(0, "T:\\a");
    Show(1, "T:\\b");
    HoldFolder("T:\\a");
    List(0).SetCursor(List(0).IndexOfName("x.txt"));
    // The timestamp command on x.txt takes one slot and stays waiting for the lock on T:\a.
    ASSERT_TRUE(ZQCommandStarters::IssueTimestamp(0));
    List(0).SetCursor(List(0).IndexOfName("y.txt"));
    // The attributes command takes the second slot, so no slot is idle now.
    ASSERT_TRUE(ZQCommandStarters::IssueAttributes(0));
    ASSERT_TRUE(ZQCommandThread::AnyCommandBusy());

    struct Row {
        const char* what;
        std::function<bool()> issue;
    };
    const Row rows[] = {
        {"copy", [] { return ZQCommandStarters::IssueCopy(0, true); }},
        {"move", [] { return ZQCommandStarters::IssueMove(0, true); }},
        {"delete", [] { return ZQCommandStarters::IssueDelete(0); }},
        {"recycle", [] { return ZQCommandStarters::IssueRecycle(0); }},
        {"sort write-back", [] { return ZQCommandStarters::IssueSortWrite(0); }},
        {"drop", [] { return ZQCommandStarters::IssueDropFiles(0, {"T:\\b\\z.txt"}, 1); }},
        {"paste", [] { return ZQCommandStarters::IssuePaste(0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t beeps = ui.Beeps().size();
        EXPECT_FALSE(row.issue());
        // Exactly one new beep per row, so a starter that beeps twice or not at all fails its row.
        ASSERT_EQ(ui.Beeps().size(), beeps + 1);
        EXPECT_EQ(ui.Beeps().back(), MB_ICONWARNING);
        EXPECT_EQ(ui.StatusTexts().back(), "全てのスレッドが実行中です");
    }

    // After the lock is released and both commands end, a slot is free again and the same starter
    // succeeds.
    ZQDirectoryLocks::Instance().ReleaseThread();
    WaitForCommands();
    EXPECT_TRUE(ZQCommandStarters::IssueTimestamp(0));
}

TEST_F(ZQCommandStartersTest, AStartedCommandPutsLockMarksOnTheLiveTargets)
{
    Show(0, "T:\\a");
    Show(1, "T:\\b");
    HoldFolder("T:\\a");
    Mark(0, {"x.txt"});
    // Copying the marked x.txt into pane 1 replaces its mark with a read lock mark; y.txt stays
    // unmarked, and the destination list is flagged as modified.
    ASSERT_TRUE(ZQCommandStarters::IssueCopy(0, true));
    EXPECT_EQ(LockFlagsOf(0, "x.txt"), ZQFileItem::kReadLocked);
    EXPECT_FALSE(List(0).FindItem("x.txt")->IsMarked());
    EXPECT_EQ(LockFlagsOf(0, "y.txt"), 0u);
    EXPECT_TRUE(List(1).IsModified());

    List(0).SetCursor(List(0).IndexOfName("y.txt"));
    // With nothing marked, the cursor item is the target, so y.txt gets the write lock mark that a
    // delete needs.
    ASSERT_TRUE(ZQCommandStarters::IssueDelete(0));
    EXPECT_EQ(LockFlagsOf(0, "y.txt"), ZQFileItem::kWriteLocked);
    EXPECT_TRUE(List(0).IsModified());
    // Each started command reported pane 0's folder and its target name through SetLineCursor, in
    // start order.
    EXPECT_EQ(starterServices.cursors, (std::vector<std::string>{"0 T:\\a x.txt", "0 T:\\a y.txt"}));
    // Only the copy records a destination; the delete has none.
    EXPECT_EQ(starterServices.destinations, (std::vector<std::string>{"T:\\b"}));

    // Each finished command has its folder read again, marks gone.
    ZQDirectoryLocks::Instance().ReleaseThread();
    WaitForCommands();
    Settle();
    EXPECT_EQ(LockFlagsOf(0, "x.txt"), 0u);
    EXPECT_EQ(LockFlagsOf(0, "y.txt"), 0u);
}

// A drive mapped as an iso9660 folder can only be copied from: each changing command fails with
// one status text and one event, and leaves no lock marks.
TEST_F(ZQCommandStartersTest, AFolderKindThatCannotDoItReportsFailureAndMarksNothing)
{
    ZQTempTree disc({"f.txt", "g.txt"});
    // T: stays on the shared tree, and U: is added as an iso9660 folder over the disc tree.
    ZQScopedDrives drives2({{'T', tree.Root()}, {'U', disc.Root() + ":iso9660"}});
    Show(0, "U:\\");
    Show(1, "T:\\b");
    struct Row {
        const char* what;
        std::function<bool()> issue;
        const char* status;
    };
    const Row rows[] = {
        {"delete", [] { return ZQCommandStarters::IssueDelete(0); }, "削除:異常終了"},
        {"recycle", [] { return ZQCommandStarters::IssueRecycle(0); }, "ごみ箱削除:異常終了"},
        {"rename", [] { return ZQCommandStarters::IssueRename(0); }, "名前変更:異常終了"},
        {"attributes", [] { return ZQCommandStarters::IssueAttributes(0); }, "ファイル属性変更:異常終了"},
        {"move out", [] { return ZQCommandStarters::IssueMove(0, true); }, "移動:異常終了"},
        {"move in", [] { return ZQCommandStarters::IssueMove(1, true); }, "移動:異常終了"},
    };
    // Pane 1's cursor on z.txt gives the move from pane 1 into the disc a real target, so that
    // move fails because of the folder kind and not because it has nothing to move.
    List(1).SetCursor(List(1).IndexOfName("z.txt"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t texts = ui.StatusTexts().size();
        EXPECT_FALSE(row.issue());
        ASSERT_EQ(ui.StatusTexts().size(), texts + 1);
        EXPECT_EQ(ui.StatusTexts().back(), row.status);
        // Checks the disc pane after every row, so no refused command leaves a lock mark behind.
        for (int i = 0; i < List(0).GetCount(); ++i)
            EXPECT_EQ(List(0).ItemAt(i)->GetFlags() & ZQFileItem::kLockFlags, 0u);
    }
    const std::vector<std::string> expected = {
        "削除|異常終了|",       "ごみ箱削除|異常終了|", "名前変更|異常終了|",
        "ファイル属性変更|異常終了|", "移動|異常終了|",     "移動|異常終了|",
    };
    // Every event has an empty info part, and both move rows raise the same event.
    EXPECT_EQ(Events(), expected);

    // No directory is made on a disc, and nobody is told.
    const std::size_t texts = ui.StatusTexts().size();
    EXPECT_FALSE(ZQCommandStarters::IssueMakeDirectory(0));
    EXPECT_EQ(ui.StatusTexts().size(), texts);
    // Copying from it is what it can do.
    EXPECT_TRUE(ZQCommandStarters::IssueCopy(0, true));
}

// With the cursor on the parent-directory entry and nothing marked there is no target: delete and
// copy refuse with no failure text, no beep, no slot taken and no cursor call.
TEST_F(ZQCommandStartersTest, NothingToWorkOnDoesNothingSilently)
{
    Show(0, "T:\\a");
    ASSERT_TRUE(List(0).ItemAt(0)->IsParentDir());
    List(0).SetCursor(0);
    EXPECT_FALSE(ZQCommandStarters::IssueDelete(0));
    EXPECT_FALSE(ZQCommandStarters::IssueCopy(0, true));
    // Accepts either no status text at all or a last text that is not a failure text.
    EXPECT_TRUE(ui.StatusTexts().empty() || ui.StatusTexts().back().find("異常終了") == std::string::npos);
    EXPECT_TRUE(ui.Beeps().empty());
    EXPECT_FALSE(ZQCommandThread::AnyCommandBusy());
    EXPECT_TRUE(starterServices.cursors.empty());
}

// A copy that is not aimed at the other pane asks for a destination; the default answer is
// reported as a cancel and the marks stay. A move that is then given T:\c starts and records that
// destination.
TEST_F(ZQCommandStartersTest, ACopyAsksForItsDestinationAndACancelIsReported)
{
    Show(0, "T:\\a");
    Mark(0, {"y.txt"});
    // With false as the second argument the starter asks for the destination instead of using the
    // other pane; only pane 0 is shown here.
    EXPECT_FALSE(ZQCommandStarters::IssueCopy(0, false));
    // The prompt carries the command's title and the source folder as its initial path.
    EXPECT_EQ(starterServices.asked, (std::vector<std::string>{"コピー先選択 T:\\a"}));
    EXPECT_EQ(ui.StatusTexts().back(), "コピー:キャンセル");
    EXPECT_EQ(Events(), (std::vector<std::string>{"コピー|キャンセル|"}));
    EXPECT_TRUE(List(0).FindItem("y.txt")->IsMarked());

    starterServices.destinationAnswer = ZQPath("T:\\c");
    EXPECT_TRUE(ZQCommandStarters::IssueMove(0, false));
    EXPECT_EQ(starterServices.asked.back(), "移動先選択 T:\\a");
    EXPECT_EQ(starterServices.destinations, (std::vector<std::string>{"T:\\c"}));
    // The move starts from the still-marked y.txt and puts a write lock mark on it.
    EXPECT_EQ(LockFlagsOf(0, "y.txt"), ZQFileItem::kWriteLocked);
}

// Extracting into the other pane asks nothing and records T:\b; extracting elsewhere asks through
// AskExtraction, and its false answer makes the starter return false.
TEST_F(ZQCommandStartersTest, ExtractionIntoTheOtherPaneAsksNothing)
{
    Show(0, "T:\\a");
    Show(1, "T:\\b");
    HoldFolder("T:\\a");
    List(0).SetCursor(List(0).IndexOfName("x.txt"));
    EXPECT_TRUE(ZQCommandStarters::IssueExtract(0, true, false));
    EXPECT_TRUE(starterServices.asked.empty());
    EXPECT_EQ(starterServices.destinations, (std::vector<std::string>{"T:\\b"}));
    EXPECT_FALSE(ZQCommandStarters::IssueExtract(0, false, false));
    EXPECT_EQ(starterServices.asked, (std::vector<std::string>{"extraction"}));
}

// Answering No to the sort write-back question reports a cancel and leaves the list watching its
// folder.
TEST_F(ZQCommandStartersTest, ADeclinedSortWriteBackIsReportedAndTheFolderIsWatchedAgain)
{
    Show(0, "T:\\a");
    // Queued before the call, because the starter asks its question synchronously and takes this
    // answer.
    ui.QueueAnswer(IDNO);
    EXPECT_FALSE(ZQCommandStarters::IssueSortWrite(0));
    EXPECT_EQ(ui.StatusTexts().back(), "ソート書き込み:キャンセル");
    EXPECT_TRUE(List(0).IsWatching());
}

// With real operation bodies installed the copy really runs: both marked files land in T:\a\b,
// which pane 1 shows, and the lock marks are gone after the reread.
TEST_F(ZQCommandStartersTest, MarkedFilesAreCopiedIntoTheOtherPaneWhileThePanesStayUsable)
{
    ZQOperationBodies bodies;
    FileOperatorBodiesHook().Install(&bodies);
    Show(0, "T:\\a");
    Show(1, "T:\\a\\b");
    Mark(0, {"x.txt", "y.txt"});
    ASSERT_TRUE(ZQCommandStarters::IssueCopy(0, true));
    WaitForCommands();
    Settle();
    EXPECT_TRUE(tree.Exists("a/b/x.txt"));
    EXPECT_TRUE(tree.Exists("a/b/y.txt"));
    EXPECT_EQ(LockFlagsOf(0, "x.txt"), 0u);
    // The copy ran in process-wide slot 0, which holds kDone after finishing.
    EXPECT_EQ(ZQCommandThread::Get(0)->GetState(), ZQCommandThread::kDone);
}

}  // namespace
