/*
 * Exercises the event, wait and change-notification calls of the plat layer against real host
 * folders mapped to drive letters. Events are checked for manual and automatic reset, and
 * WaitForMultipleObjects for its lowest-index answer, full timeouts, wakeups from another thread
 * and argument errors. Change handles are opened on a temporary tree through Watch, disturbed with
 * std::filesystem calls on the host paths and then waited on: a handle stays signalled until
 * FindNextChangeNotification re-arms it and is closed with FindCloseChangeNotification. Error
 * cases clear the last error first and compare the code afterwards, and the injected fault is
 * cleared within its own test.
 */
#include "platform/ChangeApi.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace plat;
namespace fs = std::filesystem;

// The kernel queues a change within the call that makes it, so once that
// call has returned a wait that takes no time shows whether the change was
// reported: the negative cases wait kNow, never a guessed while. The
// positive ones allow kSettle, which a loaded machine never needs.
constexpr DWORD kNow = 0;
constexpr DWORD kSettle = 300;

void Write(const std::string& hostPath, const std::string& text)
{
    // Append mode creates a missing file, so empty text makes a new empty file and non-empty text
    // grows an existing one.
    std::ofstream(hostPath, std::ios::binary | std::ios::app) << text;
}

class ChangeApiTest : public ::testing::Test {
protected:
    HANDLE Watch(const std::string& folder, BOOL subtree, DWORD filter)
    {
        const HANDLE change = FindFirstChangeNotification(folder, subtree, filter);
        // Only an EXPECT, so the handle is returned even on failure; a caller that cannot go on
        // without it asserts on the result itself.
        EXPECT_NE(change, INVALID_HANDLE_VALUE) << folder << " error " << GetLastError();
        return change;
    }

    ZQTempTree m_tree{{"file.txt", "sub/", "sub/inner.txt", "other.txt"}};
    // Declared after m_tree, so the tree exists when drive T is mapped to its root and outlives
    // the mapping.
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ChangeApiTest, EventsKeepOrDropTheirSignalByKind)
{
    struct Row {
        const char* name;
        BOOL manualReset;
        BOOL initial;
        DWORD firstWait;
        DWORD secondWait;
    };
    // A manual-reset event keeps its state through both waits, while an auto-reset one that starts
    // set is cleared by the first successful wait, so the second, 10 ms, wait times out.
    const Row rows[] = {
        {"manual, set", TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {"auto, set", FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {"manual, unset", TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {"auto, unset", FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HANDLE event = CreateEvent(row.manualReset, row.initial);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), row.firstWait);
        EXPECT_EQ(WaitForSingleObject(event, 10), row.secondWait);
        // Set twice, reset once: the event is unsignalled, not counting.
        EXPECT_TRUE(SetEvent(event));
        EXPECT_TRUE(SetEvent(event));
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        // Resetting an event that is already unsignalled still succeeds.
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_TRUE(CloseHandle(event));
    }
}

TEST_F(ChangeApiTest, WaitAnswersTheLowestSignalledIndexAndTimesOut)
{
    const HANDLE events[3] = {CreateEvent(TRUE, FALSE), CreateEvent(TRUE, TRUE), CreateEvent(TRUE, TRUE)};
    // Index 0 is unset while 1 and 2 are set, so even an unlimited wait returns at once with the
    // lowest signalled index, 1; being manual-reset, 2 is still set for the next wait once 1 is
    // cleared.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    ResetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    ResetEvent(events[2]);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 120), WAIT_TIMEOUT);
    // The call may not return before the full 120 ms have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST_F(ChangeApiTest, AnEventSetOnAnotherThreadEndsAnUnlimitedWait)
{
    const HANDLE stop = CreateEvent(TRUE, FALSE);
    // Nothing under T is touched, so only the stop event, set after 50 ms on the other thread, can
    // end the wait, which gives index 0.
    const HANDLE change = Watch("T:\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    std::thread setter([stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetEvent(stop);
    });
    const HANDLE both[2] = {stop, change};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0);
    // Joined before the handles are closed, so the thread never sets a closed event.
    setter.join();
    FindCloseChangeNotification(change);
    CloseHandle(stop);
}

TEST_F(ChangeApiTest, BadArgumentsFailWithTheirCodes)
{
    const HANDLE event = CreateEvent(TRUE, TRUE);
    const HANDLE change = Watch("T:\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    // One more than MAXIMUM_WAIT_OBJECTS, all null: the count is checked before the handles, so
    // this fails as a parameter error rather than a handle error.
    const HANDLE many[MAXIMUM_WAIT_OBJECTS + 1] = {};
    const HANDLE withNull[2] = {event, nullptr};
    struct Row {
        const char* name;
        std::function<bool()> call;
        DWORD error;
    };
    // Waiting for all handles is refused even for one signalled event, and a null handle fails the
    // wait though the event before it is signalled, so handles are checked before any signal. Each
    // handle kind is refused by the other kind's calls. A filter of 0 or 0x20 fails as a
    // parameter, while a missing folder, a missing parent, a regular file and an unmapped drive
    // each give their own code.
    const Row rows[] = {
        {"wait all", [&] { return WaitForMultipleObjects(1, &event, TRUE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        {"no handles", [&] { return WaitForMultipleObjects(0, &event, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        {"too many", [&] { return WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        {"null handle", [&] { return WaitForMultipleObjects(2, withNull, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_HANDLE},
        {"set a change handle", [&] { return SetEvent(change) == FALSE; }, ERROR_INVALID_HANDLE},
        {"re-arm an event", [&] { return FindNextChangeNotification(event) == FALSE; }, ERROR_INVALID_HANDLE},
        {"no filter", [&] { return FindFirstChangeNotification("T:\\", FALSE, 0) == INVALID_HANDLE_VALUE; },
         ERROR_INVALID_PARAMETER},
        {"unknown filter bit",
         [&] { return FindFirstChangeNotification("T:\\", FALSE, 0x20) == INVALID_HANDLE_VALUE; },
         ERROR_INVALID_PARAMETER},
        {"missing folder",
         [&] { return FindFirstChangeNotification("T:\\gone", FALSE, 1) == INVALID_HANDLE_VALUE; },
         ERROR_FILE_NOT_FOUND},
        {"missing parent",
         [&] { return FindFirstChangeNotification("T:\\gone\\deeper", FALSE, 1) == INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
        {"a file", [&] { return FindFirstChangeNotification("T:\\file.txt", FALSE, 1) == INVALID_HANDLE_VALUE; },
         ERROR_DIRECTORY},
        {"unknown drive", [&] { return FindFirstChangeNotification("Q:\\", FALSE, 1) == INVALID_HANDLE_VALUE; },
         ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A code left over from an earlier row cannot make this one pass.
        SetLastError(0);
        EXPECT_TRUE(row.call());
        EXPECT_EQ(GetLastError(), row.error);
    }
    FindCloseChangeNotification(change);
    CloseHandle(event);
}

TEST_F(ChangeApiTest, InjectedFaultRefusesTheWatch)
{
    // The fault is tied to this function and path and returns the given code instead of opening
    // the watch.
    InjectFault("FindFirstChangeNotification", ERROR_NOT_READY, "T:\\sub");
    EXPECT_EQ(FindFirstChangeNotification("T:\\sub", FALSE, 1), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    // Reached even when an EXPECT above fails, so the fault does not carry into later tests.
    ClearFaults();
}

TEST_F(ChangeApiTest, EachFilterSeesItsOwnKindOfChange)
{
    using Action = std::function<void(const ZQTempTree&)>;
    const Action createFile = [](const ZQTempTree& t) { Write(t.Host("new.txt"), "x"); };
    const Action makeFolder = [](const ZQTempTree& t) { fs::create_directory(t.Host("newdir")); };
    const Action removeFolder = [](const ZQTempTree& t) { fs::remove_all(t.Host("sub")); };
    const Action renameFile = [](const ZQTempTree& t) { fs::rename(t.Host("file.txt"), t.Host("renamed.txt")); };
    const Action appendFile = [](const ZQTempTree& t) { Write(t.Host("file.txt"), "more"); };
    const Action chmodFile = [](const ZQTempTree& t) {
        fs::permissions(t.Host("file.txt"), fs::perms::owner_write, fs::perm_options::remove);
    };
    const Action touchFile = [](const ZQTempTree& t) {
        fs::last_write_time(t.Host("file.txt"), fs::file_time_type::clock::now() - std::chrono::hours(5));
    };
    const Action writeInSub = [](const ZQTempTree& t) { Write(t.Host("sub/inner2.txt"), "x"); };
    struct Row {
        const char* name;
        DWORD filter;
        BOOL subtree;
        const Action* action;
        bool seen;
    };
    // Each filter reports only its own kind of change. File-name watches ignore new folders and
    // appends, folder-name watches ignore new files, and chmod changes attributes but neither size
    // nor last write. touchFile moves only the modification time, five hours back. Without
    // subtree, a watch on the root does not see a write inside sub.
    const Row rows[] = {
        {"file names: new file", FILE_NOTIFY_CHANGE_FILE_NAME, FALSE, &createFile, true},
        {"file names: rename", FILE_NOTIFY_CHANGE_FILE_NAME, FALSE, &renameFile, true},
        {"file names: new folder", FILE_NOTIFY_CHANGE_FILE_NAME, FALSE, &makeFolder, false},
        {"file names: append", FILE_NOTIFY_CHANGE_FILE_NAME, FALSE, &appendFile, false},
        {"folder names: new folder", FILE_NOTIFY_CHANGE_DIR_NAME, FALSE, &makeFolder, true},
        {"folder names: removed folder", FILE_NOTIFY_CHANGE_DIR_NAME, FALSE, &removeFolder, true},
        {"folder names: new file", FILE_NOTIFY_CHANGE_DIR_NAME, FALSE, &createFile, false},
        {"attributes: chmod", FILE_NOTIFY_CHANGE_ATTRIBUTES, FALSE, &chmodFile, true},
        {"attributes: append", FILE_NOTIFY_CHANGE_ATTRIBUTES, FALSE, &appendFile, false},
        {"size: append", FILE_NOTIFY_CHANGE_SIZE, FALSE, &appendFile, true},
        {"size: chmod", FILE_NOTIFY_CHANGE_SIZE, FALSE, &chmodFile, false},
        {"last write: append", FILE_NOTIFY_CHANGE_LAST_WRITE, FALSE, &appendFile, true},
        {"last write: touch", FILE_NOTIFY_CHANGE_LAST_WRITE, FALSE, &touchFile, true},
        {"last write: chmod", FILE_NOTIFY_CHANGE_LAST_WRITE, FALSE, &chmodFile, false},
        {"all: inside a subfolder", 0x1F, FALSE, &writeInSub, false},
        {"all, subtree: inside a subfolder", 0x1F, TRUE, &writeInSub, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tree and drive W for each row, so a rename or removal in one row cannot change
        // what the next row starts from.
        ZQTempTree tree{{"file.txt", "sub/", "sub/inner.txt"}};
        ZQScopedDrives drives{{{'W', tree.Root()}}};
        const HANDLE change = Watch("W:\\", row.subtree, row.filter);
        ASSERT_NE(change, INVALID_HANDLE_VALUE);
        // Nothing may be pending before the action, so any signal afterwards can only come from
        // it.
        EXPECT_EQ(WaitForSingleObject(change, 0), WAIT_TIMEOUT);
        (*row.action)(tree);
        EXPECT_EQ(WaitForSingleObject(change, row.seen ? kSettle : kNow), row.seen ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        EXPECT_TRUE(FindCloseChangeNotification(change));
    }
}

TEST_F(ChangeApiTest, ChangesBetweenTwoWaitsAreReportedAfterReArming)
{
    const HANDLE change = Watch("T:\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    // Empty text creates the file "a", a file-name change.
    Write(m_tree.Host("a"), "");
    EXPECT_EQ(WaitForSingleObject(change, kSettle), WAIT_OBJECT_0);
    // Still signalled until re-armed.
    EXPECT_EQ(WaitForSingleObject(change, 0), WAIT_OBJECT_0);

    // A change while the watcher is busy with the first one.
    Write(m_tree.Host("b"), "");
    // b was created while the handle was still signalled; re-arming signals again, so a change
    // made before re-arming is not lost.
    EXPECT_TRUE(FindNextChangeNotification(change));
    EXPECT_EQ(WaitForSingleObject(change, kSettle), WAIT_OBJECT_0);

    // Everything queued was taken with that wait: nothing is left over.
    EXPECT_TRUE(FindNextChangeNotification(change));
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);
    EXPECT_TRUE(FindCloseChangeNotification(change));
}

TEST_F(ChangeApiTest, SubtreeWatchFollowsNewAndMovedFolders)
{
    ZQTempTree outside;
    const HANDLE change = Watch("T:\\", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);

    // Made in one go, before the watcher could add the inner folders.
    fs::create_directories(m_tree.Host("new/a/b"));
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);  // folders only
    // A file three levels down is reported, so the watcher has added a and b although they
    // appeared together with new.
    Write(m_tree.Host("new/a/b/deep.txt"), "x");
    EXPECT_EQ(WaitForSingleObject(change, kSettle), WAIT_OBJECT_0);
    // Re-arms so that the zero waits below start from an unsignalled handle.
    FindNextChangeNotification(change);

    // A folder moved out of the tree is no longer watched.
    fs::rename(m_tree.Host("sub"), outside.Host("sub"));
    // Moving sub out is a folder rename, which the file-name filter does not report.
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);
    Write(outside.Host("sub/after.txt"), "x");
    // after.txt now lies outside the tree, so nothing is reported.
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);

    // One moved into it is.
    fs::create_directories(outside.Host("in/deeper"));
    fs::rename(outside.Host("in"), m_tree.Host("in"));
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);
    Write(m_tree.Host("in/deeper/x.txt"), "x");
    // A file in the nested folder of the moved-in tree is reported, so a folder that arrives by
    // rename is watched down to its subfolders.
    EXPECT_EQ(WaitForSingleObject(change, kSettle), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(change));
}

TEST_F(ChangeApiTest, RemovingTheWatchedFolderCountsAsAChange)
{
    // Watches sub itself, for folder-name changes only.
    const HANDLE change = Watch("T:\\sub", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    fs::remove(m_tree.Host("sub/inner.txt"));
    // Removing a file inside is not a folder-name change, so nothing is reported.
    EXPECT_EQ(WaitForSingleObject(change, kNow), WAIT_TIMEOUT);
    fs::remove(m_tree.Host("sub"));
    // Removing the watched folder itself signals, although no folder was named or removed inside
    // it.
    EXPECT_EQ(WaitForSingleObject(change, kSettle), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(change));
}

}  // namespace
