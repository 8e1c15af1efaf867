/*
 * Checks the stored search history and the choice of tray file. ZQSearchHistory keeps patterns in
 * the profile under History as str0, str1 and so on, plus a tray path. Its fixture points the
 * profile at a private home and the program's key, then restores the old key after each test. The
 * ZQTrayTarget tests run on a temporary tree mapped to drive T. They cover the tray offered at
 * start, typed paths, and which existing files count as something other than a tray.
 */
#include "vexfind/ZQSearchHistory.h"
#include "vexfind/ZQTrayTarget.h"

#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQSearchHistoryTest : public ::testing::Test {
protected:
    ZQPrivateHome m_home;
    std::string m_oldKey = plat::GetProfileAppKey();

    void SetUp() override { plat::SetProfileAppKey("Software\\vmr\\vexfind"); }
    void TearDown() override { plat::SetProfileAppKey(m_oldKey); }
};

TEST_F(ZQSearchHistoryTest, SixteenPatternsAreKeptNewestFirst)
{
    std::vector<std::string> patterns;
    // Seventeen patterns go in, then *.5 again. *.5 moves to the front without a duplicate, and
    // only sixteen survive saving, so *.1 is lost.
    for (int index = 1; index <= 17; ++index)
        ZQSearchHistory::Promote(patterns, "*." + std::to_string(index));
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
    // The stored *.LOG matches *.log whatever the case; it moves to the front and takes the new
    // spelling.
    ZQSearchHistory::Promote(patterns, "*.log");
    EXPECT_EQ(patterns, (std::vector<std::string>{"*.log", "*.txt", "a*"}));
}

TEST_F(ZQSearchHistoryTest, EmptyValuesAreSkippedAndTheTrayPathKept)
{
    // str1 and str2 are never written, so loading must skip the gaps rather than stop at the first
    // missing key.
    plat::WriteProfileString("History", "str0", "*.c");
    plat::WriteProfileString("History", "str3", "*.h");
    ZQSearchHistory::SaveTray("T:\\r.ftr");
    EXPECT_EQ(ZQSearchHistory::LoadPatterns(), (std::vector<std::string>{"*.c", "*.h"}));
    EXPECT_EQ(ZQSearchHistory::LoadTray(), "T:\\r.ftr");
}

class ZQTrayTargetTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"settings/検索結果.FTR", "work/", "work/notes.txt"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(ZQTrayTargetTest, TheOfferedTrayNeverEmptiesAnEarlierResult)
{
    const auto settings = [] { return std::string("T:\\settings"); };
    // An existing file is never offered as it stands. 検索結果.FTR and notes.txt exist, so "(2)" goes
    // before the extension, while the absent new.ftr is kept.
    EXPECT_EQ(ZQTrayTarget::Initial("", settings).GetText(), "T:\\settings\\検索結果(2).FTR");
    EXPECT_EQ(ZQTrayTarget::Initial("T:\\work\\notes.txt", settings).GetText(), "T:\\work\\notes(2).txt");
    EXPECT_EQ(ZQTrayTarget::Initial("T:\\work\\new.ftr", settings).GetText(), "T:\\work\\new.ftr");

    // With no settings folder, the default name goes into a folder that exists.
    const ZQPath temporary = ZQTrayTarget::Initial("", [] { return std::string(); });
    EXPECT_EQ(temporary.GetFileName(), "検索結果.FTR");
    EXPECT_TRUE(temporary.GetParent().IsDirectory());
}

TEST_F(ZQTrayTargetTest, TypedPaths)
{
    struct Case {
        const char* typed;
        const char* tray;
    };
    // A name with no extension, or only a dot, gains .ftr; any other extension is kept as typed. A
    // relative name is joined to the folder given.
    const Case cases[] = {
        {"T:\\work\\found", "T:\\work\\found.ftr"},
        {"T:\\work\\found.", "T:\\work\\found.ftr"},
        {"T:\\work\\found.txt", "T:\\work\\found.txt"},
        {"T:\\work\\found.FTR", "T:\\work\\found.FTR"},
        {"found", "T:\\work\\found.ftr"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ZQTrayTarget::FromTyped(test.typed, "T:\\work").GetText(), test.tray) << test.typed;

    // The existing text file counts as another file; the existing tray, an absent path and a
    // folder do not.
    EXPECT_TRUE(ZQTrayTarget::IsOtherFile(ZQPath("T:\\work\\notes.txt")));
    EXPECT_FALSE(ZQTrayTarget::IsOtherFile(ZQPath("T:\\settings\\検索結果.FTR")));
    EXPECT_FALSE(ZQTrayTarget::IsOtherFile(ZQPath("T:\\work\\absent.txt")));
    EXPECT_FALSE(ZQTrayTarget::IsOtherFile(ZQPath("T:\\work")));
}

}  // namespace
