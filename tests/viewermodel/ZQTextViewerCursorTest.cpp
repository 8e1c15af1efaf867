/*
 * Tests cursor movement, scrolling, selection and search over a model that Show lays out
 * completely from a UTF-8 file on drive T. Columns are byte offsets within a display line, so "aあ"
 * ends at column 4, while vertical moves keep the screen cell and a wide character takes two
 * cells. The cursor reports moves through RecordedEvents, whose Take both returns and clears the
 * events. Each check therefore sees only what the last steps raised.
 */
#include "viewermodel/ZQTextViewerCursor.h"

#include "viewermodel/ZQTextViewerEvents.h"
#include "viewermodel/ZQTextViewerModel.h"
#include "viewermodel/ZQTextViewerSearch.h"
#include "viewermodel/ZQTextViewerState.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Records the events as text: "edge 2", "char あ".
class RecordedEvents : public ZQTextViewerEvents {
public:
    void OnViewerOpen(long open) override { events.push_back("open " + std::to_string(open)); }
    void OnCharNotify(const std::string& text) override { events.push_back("char " + text); }
    void OnCursorReachedEdge(long edge) override { events.push_back("edge " + std::to_string(edge)); }

    // Swapping leaves the list empty, so the next Take holds only later events.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class ZQTextViewerCursorTest : public ::testing::Test {
protected:
    // Width and decoding are set before Open, and StepToEnd lays out every line before the cursor
    // is reset, so the cursor starts on a complete model.
    void Show(const std::string& utf8, int width = 80)
    {
        m_tree.Add("file.txt", utf8);
        m_model.SetColPerLine(width);
        m_model.SetDecodeSetting(ZQTextViewerModel::kDecodeUtf8);
        m_model.Open("T:\\file.txt");
        m_model.StepToEnd();
        m_cursor.Reset();
        m_cursor.SetEvents(&m_events);
    }

    ZQTempTree m_tree;
    // Maps drive T to the temporary tree, so "T:\\file.txt" reaches the file Show writes; it is
    // declared after m_tree, whose root it uses.
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQTextViewerModel m_model;
    ZQTextViewerCursor m_cursor{m_model};
    RecordedEvents m_events;
};

TEST_F(ZQTextViewerCursorTest, StepsOverCharactersAndRaisesEdgesAtTheEnds)
{
    Show("aあ\nb\n");  // lines "aあ", "b", end of file
    m_cursor.MoveLeft();  // at the very start
    EXPECT_EQ(m_events.Take(), (Events{"edge 0", "edge 1", "char "}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{0, 0}));

    m_cursor.MoveRight();
    m_cursor.MoveRight();
    EXPECT_EQ(m_events.Take(), (Events{"char a", "char あ"}));
    // 'a' is one byte and あ three in UTF-8: 1 + 3 = 4.
    EXPECT_EQ(m_cursor.GetColumn(), 4);
    m_cursor.MoveRight();  // over the line end: no character
    EXPECT_EQ(m_events.Take(), (Events{"edge 2"}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{1, 0}));
    m_cursor.MoveLeft();  // back to the end of the line before
    EXPECT_EQ(m_events.Take(), (Events{"edge 1"}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{0, 4}));
    m_cursor.MoveLeft();  // the whole wide character is passed over
    EXPECT_EQ(m_events.Take(), (Events{"char あ"}));
    // Stepping back over あ moves three bytes, from 4 to 1.
    EXPECT_EQ(m_cursor.GetColumn(), 1);

    // Right at the end of the last text line goes to the end-of-file line.
    m_cursor.SetCursorLine(1, 1);
    m_cursor.MoveRight();
    EXPECT_EQ(m_events.Take(), (Events{"edge 2"}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{2, 0}));
    m_cursor.MoveRight();  // nowhere to go
    // At the end-of-file line a move right cannot go on; it raises these events and stays at {2,
    // 0}.
    EXPECT_EQ(m_events.Take(), (Events{"edge 3", "edge 2", "char "}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{2, 0}));

    m_cursor.MoveToFirstLine();
    EXPECT_EQ(m_events.Take(), (Events{"edge 0"}));
    m_cursor.MoveToLastLine();
    EXPECT_EQ(m_events.Take(), (Events{"edge 3"}));
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{2, 0}));
    m_cursor.MoveLines(-5);
    EXPECT_EQ(m_events.Take(), (Events{"edge 0"}));
}

TEST_F(ZQTextViewerCursorTest, ColumnsStayOnCharactersAndVerticalMovesKeepTheCell)
{
    Show("abcdef\nあいう\nxy\n");
    m_cursor.SetCursorLine(1, 4);  // inside い: after it
    // い takes bytes 3 to 5, so column 4 is moved up to 6, the byte after it.
    EXPECT_EQ(m_cursor.GetColumn(), 6);
    EXPECT_EQ(ZQTextViewerState::GetCurrentLine(), "あいう");
    m_cursor.SetCursorLine(0, 99);
    // Column 99 on "abcdef" is held at its end, byte 6.
    EXPECT_EQ(m_cursor.GetColumn(), 6);

    m_cursor.SetCursorLine(0, 4);  // cell 4
    m_cursor.MoveLines(1);
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{1, 6}));  // before う, cell 4
    m_cursor.SetCursorLine(0, 3);  // cell 3: the second cell of い
    m_cursor.MoveLines(1);
    EXPECT_EQ(m_cursor.GetColumn(), 6);
    m_cursor.MoveLines(1);
    // From cell 4 only two cells remain on "xy", so the cursor stops at its end, column 2.
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{2, 2}));
    EXPECT_EQ(ZQTextViewerState::GetCurrentLine(), "xy");

    m_cursor.PlaceAtCell(1, 1);
    // Cell 1 is the second cell of あ, so the cursor goes after it, to byte 3.
    EXPECT_EQ(m_cursor.GetColumn(), 3);
    m_cursor.MoveToLineEnd();
    EXPECT_EQ(m_cursor.GetColumn(), 9);
    m_cursor.MoveToLineStart();
    EXPECT_EQ(m_cursor.GetColumn(), 0);
}

TEST_F(ZQTextViewerCursorTest, ScrollingKeepsTheCursorOnThePage)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    Show(text);  // 101 lines
    m_cursor.SetPageSize(10);
    m_cursor.SetCursorLine(50, 0);
    EXPECT_TRUE(m_cursor.KeepVisible());
    EXPECT_EQ(m_cursor.GetTop(), 41);
    EXPECT_FALSE(m_cursor.KeepVisible());
    m_cursor.SetCursorLine(5, 0);
    EXPECT_TRUE(m_cursor.KeepVisible());
    EXPECT_EQ(m_cursor.GetTop(), 5);
    EXPECT_TRUE(m_cursor.ScrollTo(1000));
    // The top is held at 101 lines - 10 rows = 91, and below at 0.
    EXPECT_EQ(m_cursor.GetTop(), 91);
    EXPECT_TRUE(m_cursor.ScrollTo(-3));
    EXPECT_EQ(m_cursor.GetTop(), 0);
}

TEST_F(ZQTextViewerCursorTest, AFilePreparedAgainShorterTakesBackCursorTopAndSelection)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    Show(text);
    m_cursor.SetPageSize(10);
    m_cursor.StartSelection({60, 2});
    m_cursor.SetCursorLine(80, 3);
    m_cursor.ExtendSelectionToCursor();
    m_cursor.KeepVisible();
    m_events.Take();

    m_tree.Add("file.txt", "a\nbc\n");
    m_model.Reset();
    m_model.StepToEnd();
    // After the file is read again as 3 lines ("a", "bc", end of file), the cursor, anchor and
    // selection end past the text are held to {2, 0} and the top to 0, with no events raised.
    m_cursor.KeepWithinText();

    ASSERT_EQ(m_model.GetLineCount(), 3) << "the text was read again";
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{2, 0}));
    EXPECT_EQ(m_cursor.GetTop(), 0);
    EXPECT_EQ(m_cursor.GetAnchor(), (ZQTextPoint{2, 0}));
    EXPECT_EQ(m_cursor.GetSelectionEnd(), (ZQTextPoint{2, 0}));
    EXPECT_EQ(m_events.Take(), Events{}) << "nobody moved the cursor";

    // Within the text, nothing changes.
    m_cursor.SetCursorLine(0, 1);
    m_cursor.KeepWithinText();
    EXPECT_EQ(m_cursor.GetPosition(), (ZQTextPoint{0, 1}));
}

TEST_F(ZQTextViewerCursorTest, SelectedTextBreaksOnlyWhereSourceLinesEnd)
{
    Show(std::string(100, 'a') + "\nbbb\n\nccc", 80);  // a80, a20, bbb, "", ccc, end of file
    m_cursor.StartSelection({0, 78});
    m_cursor.SetCursorLine(2, 2);
    m_cursor.ExtendSelectionToCursor();
    // From column 78 of the first 80-column piece: 2 + 20 'a's with no break at the wrap, then the
    // source line end, then "bb".
    EXPECT_EQ(m_cursor.SelectedText(), std::string(22, 'a') + "\nbb");

    // The same, selected backwards.
    m_cursor.StartSelection({2, 2});
    m_cursor.SetCursorLine(0, 78);
    m_cursor.ExtendSelectionToCursor();
    EXPECT_EQ(m_cursor.SelectedText(), std::string(22, 'a') + "\nbb");
    std::size_t from = 0;
    std::size_t to = 0;
    EXPECT_TRUE(m_cursor.SelectedRange(0, from, to));
    EXPECT_EQ(from, 78u);
    EXPECT_EQ(to, 80u);
    EXPECT_TRUE(m_cursor.SelectedRange(2, from, to));
    EXPECT_EQ(to, 2u);
    EXPECT_FALSE(m_cursor.SelectedRange(3, from, to));
    EXPECT_TRUE(m_cursor.SelectsLineEnd(1));
    EXPECT_FALSE(m_cursor.SelectsLineEnd(2));

    m_cursor.SelectAll();
    // Select all yields a line end after "ccc" although the file has none.
    EXPECT_EQ(m_cursor.SelectedText(), std::string(100, 'a') + "\nbbb\n\nccc\n");
    m_cursor.SelectLine(2);
    EXPECT_EQ(m_cursor.SelectedText(), "bbb");
    m_cursor.ClearSelection();
    EXPECT_EQ(m_cursor.SelectedText(), "");
}

TEST_F(ZQTextViewerCursorTest, SearchFindsMatchesAcrossWrapsButNotAcrossLineEnds)
{
    // Display lines: 0 "...needle" cut at the wrap into 1, 2 "nee", 3 "dle",
    // 4 "Needle", end of file.
    Show(std::string(76, '.') + "neeDLE tail\nnee\ndle\nNeedle\n", 80);
    ASSERT_EQ(m_model.GetLine(1), "LE tail");
    struct Row {
        bool forward;
        std::int64_t start;
        std::int64_t found;
    };
    const Row rows[] = {
        {true, 0, 1},    // across the wrap: found on the line where it ends
        {true, 1, 4},    // the start line is not joined to the line before it
        {true, 2, 4},    // "nee" / "dle" are two source lines
        {true, 5, -1},
        {false, 5, 4},
        {false, 3, 0},   // across the wrap: found on the line where it starts
        {false, 99, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.forward << " from " << row.start);
        const std::int64_t found = row.forward ? ZQTextViewerSearch::Forward(m_model, "needle", row.start)
                                      : ZQTextViewerSearch::Backward(m_model, "needle", row.start);
        EXPECT_EQ(found, row.found);
        // A search run one line at a time finds the same line, a match
        // across a wrap included.
        std::int64_t sliced = -1;
        if (row.forward) {
            for (std::int64_t from = row.start; sliced < 0 && from < m_model.GetLineCount(); ++from)
                sliced = ZQTextViewerSearch::ForwardIn(m_model, "needle", row.start, from, from + 1);
        } else {
            // A start past the last line (99) begins at the last line, as Backward does.
            for (std::int64_t from = std::min(row.start, m_model.GetLineCount() - 1); sliced < 0 && from >= 0; --from)
                sliced = ZQTextViewerSearch::BackwardIn(m_model, "needle", row.start, from, from - 1);
        }
        EXPECT_EQ(sliced, row.found);
    }
    EXPECT_EQ(ZQTextViewerSearch::Forward(m_model, "TAIL", 0), 1);
    // An empty pattern finds nothing.
    EXPECT_EQ(ZQTextViewerSearch::Forward(m_model, "", 0), -1);
}

}  // namespace
