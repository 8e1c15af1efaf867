#include "ui/mainframe/CTabSplitter.h"

#include "common/sigslot.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

class ChoiceLog : public sigslot::has_slots {
public:
    std::vector<int> chosen;
    void OnChosen(int tab) { chosen.push_back(tab); }
};

class CTabSplitterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CTabSplitterTest()
    {
        splitter.resize(400, 300);
        splitter.SetPaneView(view);
        splitter.TabChosen.Connect(&log, &ChoiceLog::OnChosen);
    }

    CTabSplitter splitter;
    QWidget* view = new QWidget;
    ChoiceLog log;
};

TEST_F(CTabSplitterTest, StripShowsFromTwoTabsOn)
{
    splitter.CreateTabStrip(true);
    splitter.show();
    QTabBar* strip = splitter.GetTabBar();
    ASSERT_NE(strip, nullptr);

    splitter.InsertTab(0, "C:\\");
    splitter.SelectTab(0);
    EXPECT_FALSE(strip->isVisible());
    // Without the strip the view takes the whole area but the margins.
    EXPECT_EQ(view->geometry(), QRect(2, 2, 396, 296));

    splitter.InsertTab(1, "D:\\work");
    EXPECT_TRUE(strip->isVisible());
    EXPECT_LT(view->geometry().bottom(), strip->geometry().top());
    EXPECT_GT(view->height(), 200);

    splitter.DeleteTab(1);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(view->geometry(), QRect(2, 2, 396, 296));
}

TEST_F(CTabSplitterTest, StripOnTopPutsTheViewBelowIt)
{
    splitter.CreateTabStrip(false);
    splitter.show();
    splitter.InsertTab(0, "a");
    splitter.InsertTab(1, "b");
    EXPECT_FALSE(splitter.IsStripAtBottom());
    EXPECT_GT(view->geometry().top(), splitter.GetTabBar()->geometry().bottom());
}

TEST_F(CTabSplitterTest, UserChoiceIsReportedAlsoForTheCurrentTab)
{
    splitter.CreateTabStrip(true);
    splitter.show();
    for (int tab = 0; tab < 3; ++tab)
        splitter.InsertTab(tab, "tab" + std::to_string(tab));
    splitter.SelectTab(1);
    // The program's own changes are not the user's choice.
    splitter.DeleteTab(2);
    EXPECT_TRUE(log.chosen.empty());

    QTabBar* strip = splitter.GetTabBar();
    // A click on the current tab reports it once, on release.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(log.chosen, std::vector<int>{1});

    // A click on another tab selects it and reports it.
    log.chosen.clear();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
    ASSERT_FALSE(log.chosen.empty());
    EXPECT_EQ(log.chosen.back(), 0);
    EXPECT_EQ(splitter.GetSelectedTab(), 0);

    log.chosen.clear();
    QTest::mouseClick(strip, Qt::RightButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(log.chosen, std::vector<int>{0});
}

TEST_F(CTabSplitterTest, TabTextsAreCutOnCharacterBoundariesAndKeepTheirAmpersands)
{
    // A kanji is three bytes: 86 of them are 258 bytes, the 87th would
    // end at byte 261.
    const auto kanji = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "漢";
        return text;
    };
    struct Row {
        std::string text;
        std::string shown;
    };
    const Row rows[] = {
        {"C:\\a&b", "C:\\a&&b"},
        {std::string(259, 'x'), std::string(259, 'x')},
        {std::string(300, 'x'), std::string(259, 'x')},
        {kanji(90), kanji(86)},
        {"x" + kanji(90), "x" + kanji(86)},
        {"xy" + kanji(90), "xy" + kanji(85)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.size());
        const QString caption = CTabSplitter::TabCaption(row.text);
        EXPECT_EQ(caption.toStdString(), row.shown);
        EXPECT_FALSE(caption.contains(QChar::ReplacementCharacter));
    }

    splitter.CreateTabStrip(true);
    splitter.InsertTab(0, "a");
    splitter.SetTabText(0, "R&D");
    EXPECT_EQ(splitter.GetTabText(0), "R&D");
    // Indexes outside the strip change nothing.
    splitter.SetTabText(5, "x");
    splitter.SetTabText(-1, "x");
    EXPECT_EQ(splitter.GetTabCount(), 1);
}

TEST_F(CTabSplitterTest, MappedCharactersOfAFolderReadInItsCaption)
{
    // A kanji is three bytes and a mapped character too: 86 of them fill
    // the caption's 259 bytes, and the cut falls where it did before.
    std::string mapped;
    for (int i = 0; i < 90; ++i)
        mapped += plat::NameFromHost("?");
    const std::pair<std::string, std::string> rows[] = {
        {"C:\\" + plat::NameFromHost("a:b*&c"), "C:\\a:b*&&c"},
        {"C:\\" + plat::NameFromHost("x\xFFy"), "C:\\x\uFFFDy"},
        {mapped, std::string(86, '?')},
    };
    for (const auto& [text, shown] : rows) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(CTabSplitter::TabCaption(text).toStdString(), shown);
    }
    splitter.CreateTabStrip(true);
    splitter.InsertTab(0, rows[0].first);
    EXPECT_EQ(splitter.GetTabBar()->tabText(0).toStdString(), "C:\\a:b*&&c");
}

}  // namespace
