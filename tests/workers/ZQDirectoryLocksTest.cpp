/*
 * Tests for ZQDirectoryLocks, a table of read, write and exclusive folder locks that several
 * threads share. A request is judged against other threads' locks on the same folder and on
 * folders above and below it, and a thread's own locks never block it. ZQOwnerThread runs a lambda
 * on its own thread and returns the result, so locks taken there belong to a thread other than the
 * test body. The fixture maps C: and D: to separate empty temp folders. Most table tests build a
 * fresh table and holder for each row so that rows stay independent.
 */
#include "workers/ZQDirectoryLocks.h"

#include "workers/ZQLockRequestList.h"
#include "tests/support/ZQOwnerThread.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

// The kinds are compared as levels: ConflictLevel is expected to be the larger of LevelBelow and
// LockedAbove, and 0 means no conflict.
constexpr int R = ZQDirectoryLocks::kRead;
constexpr int W = ZQDirectoryLocks::kWrite;
constexpr int X = ZQDirectoryLocks::kExclusive;

// One lock, either held or requested: a program path and its kind.
struct Lock {
    std::string path;
    int kind;
};

// C: and D: are two empty folders of their own, so that the paths below
// are unrelated on the host too (C: is otherwise the host root, which holds
// every other drive).
class ZQDirectoryLocksTest : public ::testing::Test {
protected:
    ZQTempTree m_c;
    ZQTempTree m_d;
    // Declared after m_c and m_d because members are built in declaration order, and the drive map
    // needs their roots.
    ZQScopedDrives m_drives{{{'C', m_c.Root()}, {'D', m_d.Root()}}};
    ZQDirectoryLocks locks;
    // The second thread. Locks it takes are "somebody else's" from the test body's point of view.
    ZQOwnerThread other;

    // An ASSERT failure inside this helper returns from the helper only, so the calling test goes
    // on.
    void OtherHolds(const std::vector<Lock>& held)
    {
        for (const Lock& lock : held)
            ASSERT_TRUE(other.Do([&] { return locks.Acquire(lock.path, lock.kind); })) << lock.path;
    }
};

TEST_F(ZQDirectoryLocksTest, RequestAgainstAnotherThreadsLocks)
{
    struct Row {
        const char* what;
        std::vector<Lock> held;
        Lock request;
        bool granted;
    } rows[] = {
        {"readers share a folder", {{"C:\\data", R}}, {"C:\\data", R}, true},
        {"readers share related folders", {{"C:\\data", R}}, {"C:\\data\\sub", R}, true},
        {"a writer elsewhere keeps readers out", {{"C:\\data", R}, {"D:\\out", W}}, {"C:\\data", R}, false},
        {"no writer below a reader", {{"C:\\data", R}}, {"C:\\data\\sub", W}, false},
        {"no writer above a reader", {{"C:\\data", R}}, {"C:\\", W}, false},
        {"no reader below a writer", {{"C:\\data", W}}, {"C:\\data\\sub", R}, false},
        {"no reader of an exclusive folder", {{"C:\\data", X}}, {"C:\\data", R}, false},
        {"a sibling with a longer name is unrelated", {{"C:\\data", R}}, {"C:\\database", W}, true},
        {"a sibling with a longer name is unrelated (writer)", {{"C:\\data", W}}, {"C:\\database", W}, true},
        {"case does not matter", {{"C:\\DATA", R}}, {"c:\\data", W}, false},
        {"a trailing backslash does not matter", {{"C:\\data\\", R}}, {"C:\\data", W}, false},
        {"other drives are unrelated", {{"C:\\data", W}}, {"D:\\data", W}, true},
        {"a network share", {{"\\\\srv\\share\\d", W}}, {"\\\\SRV\\share", R}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQDirectoryLocks fresh;
        ZQOwnerThread holder;
        for (const Lock& lock : row.held)
            ASSERT_TRUE(holder.Do([&] { return fresh.Acquire(lock.path, lock.kind); }));
        // The request is made on the test's own thread, against the holder thread's locks.
        EXPECT_EQ(fresh.Acquire(row.request.path, row.request.kind), row.granted);
        // A refusal leaves nothing behind; a grant is the caller's.
        EXPECT_EQ(fresh.ReleaseThread(), row.granted);
    }
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQDirectoryLocksMountTest : public ZQDirectoryLocksTest {};

// A folder is the same folder however it is reached: by another drive
// letter, through a link or through a bind mount. Two folders whose names
// differ only in case are two folders.
TEST_F(ZQDirectoryLocksMountTest, OneFolderReachedByAnotherNameIsTheSameFolder)
{
    // Both Data and data exist as separate host folders, unlike the first test's case row where
    // neither folder exists. Here they are expected to count as two folders.
    m_c.Add("x/sub/");
    m_c.Add("y/");
    m_c.Add("Data/");
    m_c.Add("data/");
    m_c.Add("bound/");
    std::filesystem::create_directory_symlink(m_c.Host("x"), m_c.Host("link"));
    // The bind mount can fail, for example without root. Mounted() and Error() report that to the
    // row check below.
    const ZQScopedMount bound(ZQScopedMount::Kind::kBind, m_c.Host("bound"), m_c.Host("x"));
    // Adds W: as a drive whose root is the folder x. Several rows reach x by that letter.
    const ZQScopedDrives drives({{'C', m_c.Root()}, {'D', m_d.Root()}, {'W', m_c.Host("x")}});
    struct Row {
        const char* what;
        Lock held;
        Lock request;
        bool granted;
    } rows[] = {
        {"another letter", {"C:\\x", W}, {"W:\\", R}, false},
        {"a link", {"C:\\x", W}, {"C:\\link", W}, false},
        {"below, through a link", {"C:\\x", R}, {"C:\\link\\sub", W}, false},
        {"above, by another letter", {"W:\\sub", R}, {"C:\\x", W}, false},
        {"an unrelated folder", {"W:\\", W}, {"C:\\y", W}, true},
        {"names that differ in case only", {"C:\\Data", W}, {"C:\\data", W}, true},
        {"a bind mount", {"C:\\x", W}, {"C:\\bound\\sub", R}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // GTEST_SKIP ends the whole test body, so the check after the loop is skipped too.
        if (std::string(row.what) == "a bind mount" && !bound.Mounted())
            GTEST_SKIP() << bound.Error();
        ZQDirectoryLocks fresh;
        ZQOwnerThread holder;
        ASSERT_TRUE(holder.Do([&] { return fresh.Acquire(row.held.path, row.held.kind); }));
        EXPECT_EQ(fresh.Acquire(row.request.path, row.request.kind), row.granted);
        EXPECT_EQ(fresh.ReleaseThread(), row.granted);
    }
    // A lock is given back by another name of its folder too.
    ASSERT_TRUE(locks.Acquire("C:\\x", W));
    EXPECT_TRUE(locks.Release("W:\\", W));
}

TEST_F(ZQDirectoryLocksTest, OwnLocksNeverBlock)
{
    ASSERT_TRUE(locks.Acquire("C:\\data", R));
    EXPECT_TRUE(locks.Acquire("C:\\data", W)) << "a copy within one folder reads and writes it";
    EXPECT_TRUE(locks.Acquire("C:\\data\\sub", X));
    EXPECT_TRUE(locks.Acquire("C:\\", W));
    EXPECT_EQ(locks.ConflictLevel("C:\\data"), 0);
    // ... but they do block everybody else.
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\data"); }), X);
    EXPECT_FALSE(other.Do([&] { return locks.Acquire("C:\\data", R); }));
}

// LevelBelow is the strongest kind held on the path or under it. LockedAbove is 1 in these rows
// whenever the path or an ancestor is held, whatever the kind. For example, D:\x\y under an
// exclusive D:\x gives 0 and 1, so its ConflictLevel is 1. C:\ab shares only a name prefix with
// C:\a and sees nothing, and the unmapped E: sees nothing either.
TEST_F(ZQDirectoryLocksTest, LevelsSeenByOthers)
{
    OtherHolds({{"C:\\a\\b", R}, {"C:\\a\\c", W}, {"D:\\x", X}});
    struct Row {
        const char* path;
        int below;
        int above;
    } rows[] = {
        {"C:\\", W, 0},         {"C:\\a", W, 0},       {"C:\\a\\b", R, 1},   {"C:\\A\\B\\deep", 0, 1},
        {"C:\\a\\c\\", W, 1},   {"C:\\ab", 0, 0},      {"D:\\", X, 0},       {"D:\\x\\y", 0, 1},
        {"E:\\", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(locks.LevelBelow(row.path), row.below);
        EXPECT_EQ(locks.LockedAbove(row.path), row.above);
        EXPECT_EQ(locks.ConflictLevel(row.path), std::max(row.below, row.above));
        // The other thread holds every lock here, so its own view is always 0.
        EXPECT_EQ(other.Do([&] { return locks.ConflictLevel(row.path); }), 0) << "own locks never count";
    }
}

// The slot count is shared by all threads. Once the test thread fills every slot, even another
// thread's unrelated request is refused.
TEST_F(ZQDirectoryLocksTest, EightSlotsAtMost)
{
    for (int n = 0; n < ZQDirectoryLocks::kSlotCount; ++n)
        ASSERT_TRUE(locks.Acquire("C:\\dir" + std::to_string(n), R)) << n;
    EXPECT_FALSE(locks.Acquire("C:\\dir8", R));
    EXPECT_FALSE(other.Do([&] { return locks.Acquire("D:\\other", W); }));
    ASSERT_TRUE(locks.Release("C:\\dir3", R));
    EXPECT_TRUE(other.Do([&] { return locks.Acquire("D:\\other", W); })) << "a freed slot is taken again";
}

// The request on D:\out for writing conflicts with the other thread's read lock, so the whole call
// fails. Its new C:\other lock is undone, but the C:\src lock held from before stays.
TEST_F(ZQDirectoryLocksTest, AcquireAllIsAllOrNothing)
{
    OtherHolds({{"D:\\out", R}});
    // The thread already holds a write lock on its source from before.
    ASSERT_TRUE(locks.Acquire("C:\\src", W));
    ZQLockRequestList requests;
    requests.Add("C:\\src", W);
    requests.Add("C:\\other", R);
    requests.Add("D:\\out", W);
    EXPECT_FALSE(locks.AcquireAll(requests));
    // The table is as before: the earlier lock is still there, and nothing
    // this call took is.
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\src"); }), W);
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\other"); }), 0);
    EXPECT_TRUE(locks.Release("C:\\src", W));
    // Only one write lock on C:\src was ever kept, so a second release finds nothing.
    EXPECT_FALSE(locks.Release("C:\\src", W));
    EXPECT_FALSE(locks.ReleaseThread());

    other.Do([&] { return locks.ReleaseThread(); });
    EXPECT_TRUE(locks.AcquireAll(requests));
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("D:\\out"); }), W);
    // An empty request list is expected to return false.
    EXPECT_FALSE(locks.AcquireAll(ZQLockRequestList()));
}

// Release must name a kind the caller actually holds on that folder. Its path is matched like
// Acquire's, ignoring case and a trailing backslash.
TEST_F(ZQDirectoryLocksTest, ReleaseGivesBackOnlyWhatTheThreadHolds)
{
    ASSERT_TRUE(locks.Acquire("C:\\same", R));
    ASSERT_TRUE(locks.Acquire("C:\\same", W));
    EXPECT_FALSE(locks.Release("C:\\same", 0));
    EXPECT_FALSE(locks.Release("C:\\same", X));
    EXPECT_FALSE(other.Do([&] { return locks.Release("C:\\same", W); })) << "only the owner releases";
    EXPECT_TRUE(locks.Release("c:\\SAME\\", W)) << "the write lock sits in the second slot";
    // The read lock taken first is still held, so others now see R.
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\same"); }), R);
    EXPECT_TRUE(locks.Release("C:\\same", R));
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\same"); }), 0);
}

TEST_F(ZQDirectoryLocksTest, ReleaseThreadDropsOnlyTheCallersLocks)
{
    OtherHolds({{"D:\\theirs", R}});
    ASSERT_TRUE(locks.Acquire("C:\\mine", R));
    ASSERT_TRUE(locks.Acquire("C:\\mine2", R));
    EXPECT_TRUE(locks.ReleaseThread());
    // The first call dropped everything this thread held, so there is nothing left to drop.
    EXPECT_FALSE(locks.ReleaseThread());
    // The other thread's lock survives and is still visible to the test thread.
    EXPECT_EQ(locks.ConflictLevel("D:\\theirs"), R);
    EXPECT_EQ(other.Do([&] { return locks.ConflictLevel("C:\\mine"); }), 0);
}

TEST_F(ZQDirectoryLocksTest, KindsOutsideTheRangeAreRefused)
{
    for (const int kind : {0, -1, 4}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(locks.Acquire("C:\\d", kind));
        EXPECT_FALSE(locks.Release("C:\\d", kind));
    }
    // None of the out-of-range calls took a lock, so the thread holds nothing.
    EXPECT_FALSE(locks.ReleaseThread());
}

}  // namespace
