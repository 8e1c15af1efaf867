/*
 * Checks that the search history keeps at most sixteen patterns, newest first, moves a repeated
 * pattern to the front whatever its case, and stores the tray path beside the patterns. Each test
 * uses its own ZQPrivateHome and profile key; the old key goes back afterwards.
 */
#include "vexfind/core/ZQSearchHistory.h"

#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQSearchHistoryTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
    // Read when the fixture is built, before SetUp replaces it, so TearDown restores whatever key
    // was in force.
    std::string m_oldKey = plat::GetProfileAppKey();

    void SetUp() override { plat::SetProfileAppKey("Software\\vmr\\vexfind"); }
    void TearDown() override { plat::SetProfileAppKey(m_oldKey); }
};

TEST_F(ZQSearchHistoryTest, SixteenPatternsAreKeptNewestFirst)
{
    std::vector<std::string> patterns;
    for (int index = 1; index <= 17; ++index)
        ZQSearchHistory::Promote(patterns, "*." + std::to_string(index));
    // Seventeen promotions push *.1 past the limit; *.5 is already held, so promoting it again
    // moves it to the front and adds no copy.
    ZQSearchHistory::Promote(patterns, "*.5");
    ZQSearchHistory::SavePatterns(patterns);

    const std::vector<std::string> loaded = ZQSearchHistory::LoadPatterns();
    ASSERT_EQ(loaded.size(), 16u);
    EXPECT_EQ(loaded[0], "*.5");
    EXPECT_EQ(loaded[1], "*.17");
    EXPECT_EQ(loaded[15], "*.2");  // the oldest, *.1, dropped out
    EXPECT_EQ(plat::GetProfileString("History", "str0"), "*.5");
}

TEST_F(ZQSearchHistoryTest, PromotingFindsAnEqualEntryWhateverItsCase)
{
    std::vector<std::string> patterns = {"*.txt", "*.LOG", "a*"};
    ZQSearchHistory::Promote(patterns, "*.log");
    EXPECT_EQ(patterns, (std::vector<std::string>{"*.log", "*.txt", "a*"}));
}

TEST_F(ZQSearchHistoryTest, EmptyValuesAreSkippedAndTheTrayPathKept)
{
    // str1 and str2 stay unset, so loading must pass over the gaps and keep the order of the rest.
    plat::WriteProfileString("History", "str0", "*.c");
    plat::WriteProfileString("History", "str3", "*.h");
    ZQSearchHistory::SaveTray("T:\\r.ftr");
    EXPECT_EQ(ZQSearchHistory::LoadPatterns(), (std::vector<std::string>{"*.c", "*.h"}));
    EXPECT_EQ(ZQSearchHistory::LoadTray(), "T:\\r.ftr");
}

}  // namespace
