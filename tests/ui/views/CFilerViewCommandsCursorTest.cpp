// The cursor and mark commands of the file view.

#include "tests/ui/views/CFilerViewFixture.h"

#include "common/ZQTreeProxy.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "tests/support/ZQFakeWindow.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/ZQOptionScope.h"
#include "common/commands/ZQCommandIds.h"

#include <QComboBox>
#include <QPushButton>

#include <atomic>

namespace {

// Adds two helpers to the fixture: Run drives one command from a chosen cursor position, and
// AnswerInput arranges the reply to the input dialog that a command opens.
class CFilerViewCommandsCursorTest : public CFilerViewFixture {
protected:
    /// Runs `id` with the cursor on `start`; the cursor after.
    int Run(int id, int start)
    {
        // Each row sets its own start, so no row depends on where the previous one left the
        // cursor.
        List().SetCursor(start);
        EXPECT_TRUE(view->OnCommand(id));
        return List().GetCursor();
    }

    /// Answers the next input dialog with `text` and OK.
    static void AnswerInput(const QString& text)
    {
        // The tests call this before the command that opens the dialog, so the answer is already
        // waiting when the dialog shows.
        WhenModalShows([text](QWidget& dialog) {
            ControlOf<QComboBox>(dialog, 1479)->setEditText(text);
            ControlOf<QPushButton>(dialog, IDOK)->click();
        });
    }
};

TEST_F(CFilerViewCommandsCursorTest, PageAndMarkMovesWithAndWithoutCursorLoop)
{
    InstallFiles(25);
    MakeView(300, 120);
    // The expected cursors are derived from this value; with a page of 10, page down from 0 gives
    // 10, and page up from 11 gives 1.
    const int page = view->GetGrid().ItemsPerPage();
    // Items run from 0 to 24, and start page + 1 must lie on a second page that is not the last
    // item.
    ASSERT_LT(page + 2, 24) << "the test needs more than one page";
    struct Row {
        const char* what;
        int id;
        bool loop;
        int start;
        int expected;
    };
    // With looping, page down from 23 first stops on 24 and only wraps to 0 from 24, while page up
    // from 2 goes to 0 rather than wrapping; a column move jumps by Rows() items.
    const Row rows[] = {
        {"page down", kCmdPageDown, true, 0, page},
        {"page down on the last item, looping", kCmdPageDown, true, 24, 0},
        {"page down past the end stops on the last item first", kCmdPageDown, true, 23, 24},
        {"page down on the last item", kCmdPageDown, false, 24, 24},
        {"page down past the end", kCmdPageDown, false, 23, 24},
        {"page up on the first item, looping", kCmdPageUp, true, 0, 24},
        {"page up on the first item", kCmdPageUp, false, 0, 0},
        {"page up within the first page, looping", kCmdPageUp, true, 2, 0},
        {"page up", kCmdPageUp, false, page + 1, 1},
        {"mark on the last item, looping", kCmdToggleMark, true, 24, 0},
        {"mark on the last item", kCmdToggleMark, false, 24, 24},
        {"mark", kCmdToggleMark, false, 3, 4},
        {"list top", kCmdListTop, false, 10, 0},
        {"list end", kCmdListEnd, false, 10, 24},
        {"column right", kCmdCursorRight, false, 0, view->GetGrid().Rows()},
        {"column left", kCmdCursorLeft, false, view->GetGrid().Rows() + 1, 1},
        {"column left at the top", kCmdCursorLeft, false, 1, 0},
        {"up, looping", kCmdCursorUp, true, 0, 24},
        {"down", kCmdCursorDown, false, 24, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets CursorLoop for this row only.
        ZQOptionScope<bool> loop(ZQOptions::CursorLoop, row.loop);
        List().ClearMarks();
        EXPECT_EQ(Run(row.id, row.start), row.expected);
        // Toggling the mark also steps the cursor down (3 gives 4), yet the mark lands on the
        // starting item.
        if (row.id == kCmdToggleMark) {
            EXPECT_EQ(Marks(), std::set<int>{row.start});
        }
    }
    // The page's first and last items follow the page the cursor is on.
    List().SetCursor(page + 1);
    // The grid is recomputed after the cursor moves, so the page it reports is the one holding
    // page + 1.
    view->ComputeGrid();
    EXPECT_EQ(Run(kCmdPageTop, page + 1), page);
    // With a page of 10 this gives 19; min caps the result at 24 when the second page is short.
    EXPECT_EQ(Run(kCmdPageEnd, page + 1), std::min(2 * page - 1, 24));
}

TEST_F(CFilerViewCommandsCursorTest, MarkAllTakesDirectoriesWhenShiftAndTheOptionDiffer)
{
    InstallFiles(3);
    // The directory becomes index 3, after the files at 0 to 2.
    auto folder = List().NewItem();
    folder->SetName("dir");
    folder->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
    List().AddItem(std::move(folder));
    MakeView();
    struct Row {
        bool option;
        bool shift;
        bool directory;
    };
    // The directory is taken exactly when the option and Shift differ: option on without Shift
    // includes it, and both on excludes it.
    for (const Row& row : {Row{true, false, true}, Row{true, true, false}, Row{false, false, false}, Row{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << row.option << row.shift);
        ZQOptionScope<bool> option(ZQOptions::MarkFileDir, row.option);
        // Shift is read from the faked key state, which is reset after the loop so that later
        // commands do not see it held.
        ui.SetAsyncKeys(row.shift ? MK_SHIFT : 0);
        List().ClearMarks();
        view->OnCommand(kCmdMarkAll);
        const std::set<int> all = row.directory ? std::set<int>{0, 1, 2, 3} : std::set<int>{0, 1, 2};
        EXPECT_EQ(Marks(), all);
        // With marks it clears them.
        view->OnCommand(kCmdMarkAll);
        EXPECT_TRUE(Marks().empty());
        // Inverting from a single mark on item 0 follows the same directory rule as mark-all.
        List().MarkItem(*List().ItemAt(0));
        view->OnCommand(kCmdInvertMarks);
        const std::set<int> inverted = row.directory ? std::set<int>{1, 2, 3} : std::set<int>{1, 2};
        EXPECT_EQ(Marks(), inverted);
    }
    ui.SetAsyncKeys(0);
}

TEST_F(CFilerViewCommandsCursorTest, WildcardMarkingTakesABlankAsEverythingAndKeepsTheHistory)
{
    InstallFiles(12);
    MakeView();
    AnswerInput(QStringLiteral("   "));
    EXPECT_TRUE(view->OnCommand(kCmdMarkByWildcard));
    EXPECT_EQ(Marks().size(), 12u);

    List().ClearMarks();
    // Surrounding spaces are trimmed before matching and storing, and the earlier blank answer
    // shows up in the history as *.*.
    AnswerInput(QStringLiteral(" *1.txt "));
    view->OnCommand(kCmdMarkByWildcard);
    EXPECT_EQ(Marks(), (std::set<int>{1, 11}));
    EXPECT_EQ(plat::GetProfileString("MaskPat", "  0"), "*1.txt");
    EXPECT_EQ(plat::GetProfileString("MaskPat", "  1"), "*.*");

    // Cancel marks nothing.
    List().ClearMarks();
    WhenModalShows([](QWidget& dialog) { ControlOf<QPushButton>(dialog, IDCANCEL)->click(); });
    view->OnCommand(kCmdMarkByWildcard);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(CFilerViewCommandsCursorTest, PaneMovesWrapUnlessTheTreeProgramRuns)
{
    InstallFiles(2);
    MakeView();
    // Both directions land on pane 1, so each move wraps.
    view->OnCommand(kCmdPreviousPane);
    view->OnCommand(kCmdNextPane);
    EXPECT_EQ(log.activations, (std::vector<int>{1, 1}));

    // Beyond the last pane lies the tree program's window while it runs.
    {
        // A window under the tree program's class and mutex names makes the view treat that
        // program as running.
        ZQFakeWindow tree(ZQTreeProxy::kWindowClassName, ZQTreeProxy::kMutexName);
        ASSERT_TRUE(tree.IsUp());
        log.activations.clear();
        view->OnCommand(kCmdPreviousPane);
        EXPECT_TRUE(log.activations.empty());
        // The window receives a single Activate, and no pane is activated.
        EXPECT_EQ(tree.WaitFor(1), std::vector<std::string>{"Activate"});
    }
    // Once that window is gone, moving back wraps to pane 1 again.
    view->OnCommand(kCmdPreviousPane);
    EXPECT_EQ(log.activations, std::vector<int>{1});
}

}  // namespace
