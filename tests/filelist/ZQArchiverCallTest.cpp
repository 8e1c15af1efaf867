/*
 * Checks ZQArchiverCall by running a recording archiver over a library that replays queued
 * progress events through the family's callback. Each run binds the folder to the test's command
 * slot or to none, so progress reaches the slot, the status bar for LZH only, or nowhere. The
 * tests also cover how a cancelled slot aborts each family, that CurrentArchive returns the folder
 * only on the calling thread and only during the call, and how ArchiverPercent truncates.
 */
#include "filelist/ZQArchiverCall.h"

#include "filelist/ZQNTFS_Files.h"
#include "tests/archiverwrap/ZQFakeArchiverAccess.h"
#include "tests/filelist/ZQFakeCommandSlot.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Family = ZQArchiverFamily;

// One stand-in library, its calls made for a folder object that a slot
// holds (or not), through the family's progress callback.
class ZQArchiverCallTest : public ::testing::Test {
protected:
    // Replaces the queued progress each time, sets abortsOnZero only for LZH and CAB, and runs the
    // command "x" with no window.
    int Run(Family family, const std::vector<ZQFakeProgress>& progress, bool withSlot = true)
    {
        library.progress = progress;
        library.abortsOnZero = family == Family::kLzh || family == Family::kCab;
        folder.SetCommandThread(nullptr, withSlot ? &slot : nullptr);
        ZQRecordingArchiver archiver(library, lock);
        ZQArchiverCall call(archiver, family, &folder);
        return call.Run(nullptr, "x");
    }

    ZQScriptedUiService ui;
    ZQFakeCommandSlot slot;
    ZQNTFS_Files folder;
    ZQFakeLibrary library;
    // Shared with each recording archiver built in Run.
    std::mutex lock;
};

TEST_F(ZQArchiverCallTest, ProgressReachesTheSlotInEveryFamily)
{
    const std::vector<ZQFakeProgress> steps = {
        {kArchiverProgressBegin, 200, 0, "a.txt"},
        {kArchiverProgressWrite, 200, 50, "a.txt"},
        {kArchiverProgressEnd, 200, 200, "a.txt"},
    };
    for (Family family : {Family::kLzh, Family::kZip, Family::kTar, Family::kCab}) {
        SCOPED_TRACE(static_cast<int>(family));
        slot.percents.clear();
        slot.items.clear();
        EXPECT_EQ(Run(family, steps), 0);
        // Begin gives 0 and writing 50 of 200 gives 25; End adds no percent but still reports the
        // item.
        EXPECT_EQ(slot.percents, (std::vector<int>{0, 25}));
        EXPECT_EQ(slot.items, (std::vector<std::string>{"a.txt", "a.txt"}));
    }
    EXPECT_TRUE(ui.StatusTexts().empty());
}

TEST_F(ZQArchiverCallTest, ASizeOfZeroShowsNoPercent)
{
    const std::vector<ZQFakeProgress> empty = {{kArchiverProgressWrite, 0, 0, "empty.txt"}};
    // LZH shows nothing new; the others show 0 %, never a division by zero.
    EXPECT_EQ(Run(Family::kLzh, empty), 0);
    EXPECT_TRUE(slot.percents.empty());
    EXPECT_TRUE(slot.items.empty());
    for (Family family : {Family::kZip, Family::kTar, Family::kCab}) {
        slot.percents.clear();
        EXPECT_EQ(Run(family, empty), 0);
        // ZIP, TAR and CAB report 0 for a size of 0 instead of dividing by it.
        EXPECT_EQ(slot.percents, std::vector<int>{0});
    }
}

TEST_F(ZQArchiverCallTest, ACancelledSlotAbortsTheCallInEachFamilysWay)
{
    slot.cancelled = true;
    slot.paused = true;  // a paused command that is cancelled does not wait
    for (Family family : {Family::kLzh, Family::kZip, Family::kTar, Family::kCab}) {
        SCOPED_TRACE(static_cast<int>(family));
        EXPECT_EQ(Run(family, {{kArchiverProgressWrite, 10, 5, "a"}}), kArchiverErrorCancelled);
    }
    // Even a file of size 0 lets the LZH callback see the cancel.
    EXPECT_EQ(Run(Family::kLzh, {{kArchiverProgressWrite, 0, 0, "a"}}), kArchiverErrorCancelled);
}

TEST_F(ZQArchiverCallTest, LzhProgressWithoutASlotGoesToTheStatusBar)
{
    EXPECT_EQ(Run(Family::kLzh,
                  {{kArchiverProgressBegin, 300, 0, "b.txt"},
                   {kArchiverProgressWrite, 300, 100, "b.txt"},
                   {kArchiverProgressEnd, 300, 300, "b.txt"}},
                  false),
              0);
    // Writing 100 of 300 truncates to 33%; End leaves just the file name.
    EXPECT_EQ(ui.StatusTexts(), (std::vector<std::string>{"LZH処理(33%)b.txt", "b.txt"}));
    // The other families report nothing without a slot and never abort.
    for (Family family : {Family::kZip, Family::kTar, Family::kCab})
        EXPECT_EQ(Run(family, {{kArchiverProgressWrite, 10, 5, "c"}}, false), 0);
    // Still the two LZH texts: runs without a slot in the other families add none.
    EXPECT_EQ(ui.StatusTexts().size(), 2u);
}

TEST_F(ZQArchiverCallTest, TheCurrentArchiveIsThisThreadsOnlyDuringTheCall)
{
    EXPECT_EQ(CurrentArchive(Family::kLzh), nullptr);
    ZQFileOperator* seenHere = nullptr;
    ZQFileOperator* seenElsewhere = &folder;
    ZQFileOperator* seenInZip = &folder;
    library.respond = [&](const std::string&) {
        seenHere = CurrentArchive(Family::kLzh);
        seenInZip = CurrentArchive(Family::kZip);
        // Another thread sees no current archive even while this thread's call is running.
        std::thread other([&] { seenElsewhere = CurrentArchive(Family::kLzh); });
        other.join();
        return 0;
    };
    Run(Family::kLzh, {});
    EXPECT_EQ(seenHere, &folder);
    EXPECT_EQ(seenInZip, nullptr);
    EXPECT_EQ(seenElsewhere, nullptr);
    EXPECT_EQ(CurrentArchive(Family::kLzh), nullptr);
    // The LZH call is made with a progress callback installed.
    EXPECT_EQ(library.withCallback, (std::vector<bool>{true}));
}

TEST(ZQArchiverPercentTest, WrittenAgainstSizeTruncated)
{
    struct Row {
        std::uint32_t size;
        std::uint32_t written;
        int percent;
    };
    // The last row gives 99, so written times 100 is computed without wrapping in 32 bits; a size
    // of 0 gives 0 whatever was written.
    const Row rows[] = {{0, 0, 0}, {0, 7, 0}, {3, 1, 33}, {3, 2, 66}, {3, 3, 100}, {0xFFFFFFFF, 0xFFFFFFFE, 99}};
    for (const Row& row : rows) {
        ArchiverProgressInfo info {};
        info.fileSize = row.size;
        info.writeSize = row.written;
        EXPECT_EQ(ArchiverPercent(&info), row.percent) << row.size << " " << row.written;
    }
    // A null info gives 0 rather than being dereferenced.
    EXPECT_EQ(ArchiverPercent(nullptr), 0);
}

}  // namespace
