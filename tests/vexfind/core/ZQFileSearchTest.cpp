/*
 * Runs ZQFileSearch over a temporary tree mapped to drive T and checks the tray it writes and the
 * progress it reports. Each test starts a search from a ZQSearchRequest and reads GetProgress.
 * That happens after Wait, or while the walk runs in the pause test. A fake clock records each
 * retry sleep and lets the test end it, so the locked-tray tests can count the retries. SetUp
 * saves an empty tray first, so every test starts from an existing tray file.
 */
#include "vexfind/core/ZQFileSearch.h"

#include "filelist/virtual/ZQTrayFile.h"
#include "tests/support/ZQFakeClock.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

// The two .txt files under start, in the sorted order TrayPaths returns; b.log never matches
// *.txt.
const std::vector<std::string> kMatches = {"T:\\start\\a.txt", "T:\\start\\sub\\c.txt"};

class ZQFileSearchTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"start/a.txt", "start/b.log", "start/sub/c.txt", "trays/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQFakeClock m_clock;
    const ZQPath m_tray{"T:\\trays\\found.ftr"};

    void SetUp() override { ASSERT_TRUE(ZQTrayFile::Save(m_tray, {})); }

    // The folder, the pattern, a third field always true here, and the tray. The match in sub
    // among kMatches shows the walk goes below the start folder.
    ZQSearchRequest Request(const std::string& pattern = "*.txt") const
    {
        return {"T:\\start", pattern, true, m_tray};
    }

    std::vector<std::string> TrayPaths() const
    {
        std::vector<ZQTrayLine> lines;
        EXPECT_TRUE(ZQTrayFile::Load(m_tray, lines));
        std::vector<std::string> paths;
        for (const ZQTrayLine& line : lines)
            paths.push_back(line.path);
        // Sorting keeps the comparison independent of the order in which lines were written.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static std::vector<std::string> Sorted(std::vector<std::string> paths)
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(ZQFileSearchTest, TheMatchesEndUpInTheTrayAsCrlfLines)
{
    ZQFileSearch search;
    search.Start(Request());
    search.Wait();

    const ZQSearchProgress progress = search.GetProgress();
    EXPECT_FALSE(progress.running);
    EXPECT_FALSE(progress.aborted);
    EXPECT_EQ(progress.hits, 2);
    EXPECT_TRUE(progress.unwritten.empty());
    EXPECT_EQ(TrayPaths(), kMatches);
    EXPECT_NE(m_tree.Read("trays/found.ftr").find("\\a.txt\r\n"), std::string::npos);
}

TEST_F(ZQFileSearchTest, ANameNoTrayLineCanHoldIsReportedAndTheRestWritten)
{
    // Reading a tray trims its lines, so a trailing blank would be lost.
    m_tree.Add("start/end.txt ");
    ZQFileSearch search;
    // *.txt* also matches "end.txt ", so hits counts three, while the tray keeps only the two
    // names a line can hold.
    search.Start(Request("*.txt*"));
    search.Wait();

    const ZQSearchProgress progress = search.GetProgress();
    EXPECT_EQ(progress.hits, 3);
    EXPECT_EQ(progress.unwritten, (std::vector<std::string>{"T:\\start\\end.txt "}));
    EXPECT_EQ(TrayPaths(), kMatches);
}

/// Waits until the walk stands still at its pause.
bool WaitUntilHeld(const ZQFileSearch& search)
{
    // The 20 second deadline keeps a search that never holds from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!search.GetProgress().held) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// While the user is asked whether to abort, the walk stands still: the
// count the question interrupted is the count after はい, and いいえ lets the
// walk go on to the end.
TEST_F(ZQFileSearchTest, APausedWalkFindsNothingMoreUntilItGoesOnOrIsAborted)
{
    constexpr int kFiles = 300;
    for (int index = 0; index < kFiles; ++index)
        m_tree.Add("many/f" + std::to_string(index) + ".txt");
    // Each pass starts a fresh search over the 300 files and pauses it at once. True resumes it
    // and false aborts it.
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "いいえ" : "はい");
        ZQFileSearch search;
        search.Start({"T:\\many", "*.txt", true, m_tray});
        search.Pause();
        ASSERT_TRUE(WaitUntilHeld(search));
        const int held = search.GetProgress().hits;
        // With the walk held for 300 ms, the count must not move, and the search still reports
        // running.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(search.GetProgress().hits, held);
        EXPECT_TRUE(search.GetProgress().running);

        if (goOn)
            search.Resume();
        else
            search.Abort();
        search.Wait();
        const ZQSearchProgress progress = search.GetProgress();
        EXPECT_EQ(progress.aborted, !goOn);
        // Resumed, the walk reaches all 300 files; aborted, it keeps the count it held.
        EXPECT_EQ(progress.hits, goOn ? kFiles : held);
    }
}

// The tray's folder turns read-only after the tray was made: the last
// write is tried again every kRetryMs until it works, or until an abort.
class ZQLockedTrayMountTest : public ZQFileSearchTest {
protected:
    std::optional<ZQScopedMount> m_lock;

    void SetUp() override
    {
        ZQFileSearchTest::SetUp();
        // Binding the trays folder read-only over itself makes the tray that SetUp saved
        // unwritable. Where the mount cannot be made, the test is skipped.
        m_lock.emplace(ZQScopedMount::Kind::kReadOnlyBind, m_tree.Host("trays"), m_tree.Host("trays"));
        if (!m_lock->Mounted())
            GTEST_SKIP() << m_lock->Error();
    }
};

TEST_F(ZQLockedTrayMountTest, TheLastWriteIsRetriedUntilTheTrayCanBeWritten)
{
    ZQFileSearch search;
    search.Start(Request());
    // The first sleep shows the write failed. Ending it lets a second try fail and sleep again,
    // each sleep lasting kRetryMs.
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    m_clock.Advance(ZQFileSearch::kRetryMs);
    ASSERT_TRUE(m_clock.WaitForSleeps(2));
    EXPECT_TRUE(search.GetProgress().running);
    EXPECT_EQ(m_clock.SleepLengths(), (std::vector<plat::DWORD>{ZQFileSearch::kRetryMs, ZQFileSearch::kRetryMs}));

    // Dropping the mount lets the next retry write both matches.
    m_lock.reset();
    m_clock.Advance(ZQFileSearch::kRetryMs);
    search.Wait();
    EXPECT_TRUE(search.GetProgress().unwritten.empty());
    EXPECT_EQ(TrayPaths(), kMatches);
}

TEST_F(ZQLockedTrayMountTest, AnAbortWhileRetryingReportsWhatWasNotWritten)
{
    ZQFileSearch search;
    search.Start(Request());
    ASSERT_TRUE(m_clock.WaitForSleeps(1));
    // The abort arrives during the first sleep, and advancing the clock ends that sleep before
    // Wait.
    search.Abort();
    m_clock.Advance(ZQFileSearch::kRetryMs);
    search.Wait();

    const ZQSearchProgress progress = search.GetProgress();
    EXPECT_TRUE(progress.aborted);
    // Both matches are reported as unwritten, in any order.
    EXPECT_EQ(Sorted(progress.unwritten), kMatches);

    // The next search starts with an empty queue: only its own match.
    m_lock.reset();
    // b.* finds only b.log, so the tray then holds that line alone and nothing is reported
    // unwritten.
    search.Start(Request("b.*"));
    search.Wait();
    EXPECT_TRUE(search.GetProgress().unwritten.empty());
    EXPECT_EQ(TrayPaths(), (std::vector<std::string>{"T:\\start\\b.log"}));
}

}  // namespace
