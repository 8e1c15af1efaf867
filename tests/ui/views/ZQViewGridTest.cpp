/*
 * Tests ZQViewGrid, which lays a list out in columns of rows, picks the page that holds the
 * cursor, and maps pixels to item indexes and rectangles. Input fixes the cell size, so each table
 * row gives only the list length, cursor, client size and rows per item. Compute has to run before
 * any query, and each query reads the last result.
 */
#include "ui/views/ZQViewGrid.h"

#include <gtest/gtest.h>

namespace {

// Columns of 10 characters of 8 pixels (80 pixels), rows of 16 pixels.
ZQViewGridInput Input(int listed, int cursor, int width, int height, int linesPerItem = 1)
{
    // lineWidth counts characters, so a column is 10 * 8 = 80 pixels wide.
    ZQViewGridInput input;
    input.lineWidth = 10;
    input.charWidth = 8;
    input.charHeight = 16;
    input.linesPerItem = linesPerItem;
    input.clientWidth = width;
    input.clientHeight = height;
    input.listed = listed;
    input.cursor = cursor;
    return input;
}

TEST(ZQViewGridTest, PagesFollowTheCursor)
{
    struct Row {
        const char* name;
        ZQViewGridInput input;
        int rows, visibleColumns, pages, page, itemsPerPage, first, lastOfPage, drawLimit;
    };
    // For 200x168: 168 / 16 = 10 rows with 8 pixels left over, and 200 / 80 = 2 whole columns with
    // 40 pixels of a third. A page holds 2 * 10 = 20 items, so 25 items make 2 pages, and cursor
    // 20 is on page 1, which starts at item 20. LastOfPage stops at the list's end (24). DrawLimit
    // also covers the items in the partial third column. A client smaller than one cell still gets
    // one row and one column.
    const Row rows[] = {
        // 25 items, 10 rows, two whole columns and part of a third.
        {"cursor on the first page", Input(25, 5, 200, 168), 10, 2, 2, 0, 20, 0, 19, 24},
        {"cursor on the second page", Input(25, 20, 200, 168), 10, 2, 2, 1, 20, 20, 24, 24},
        {"last item", Input(25, 24, 200, 168), 10, 2, 2, 1, 20, 20, 24, 24},
        {"exactly one page", Input(20, 19, 160, 160), 10, 2, 1, 0, 20, 0, 19, 19},
        {"partial column beyond the list", Input(12, 0, 250, 160), 10, 3, 1, 0, 30, 0, 11, 11},
        {"empty list", Input(0, 0, 200, 168), 10, 2, 0, 0, 20, 0, -1, -1},
        {"client smaller than a cell", Input(5, 3, 0, 0), 1, 1, 5, 3, 1, 3, 3, 4},
        {"cursor past the end is clamped", Input(25, 99, 200, 168), 10, 2, 2, 1, 20, 20, 24, 24},
        {"negative cursor is clamped", Input(25, -4, 200, 168), 10, 2, 2, 0, 20, 0, 19, 24},
        {"two rows per item", Input(25, 12, 200, 168, 2), 5, 2, 3, 1, 10, 10, 19, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQViewGrid grid;
        grid.Compute(row.input);
        EXPECT_EQ(grid.Rows(), row.rows);
        EXPECT_EQ(grid.VisibleColumns(), row.visibleColumns);
        EXPECT_EQ(grid.Pages(), row.pages);
        EXPECT_EQ(grid.Page(), row.page);
        EXPECT_EQ(grid.ItemsPerPage(), row.itemsPerPage);
        EXPECT_EQ(grid.First(), row.first);
        EXPECT_EQ(grid.LastOfPage(), row.lastOfPage);
        EXPECT_EQ(grid.DrawLimit(), row.drawLimit);
    }
}

TEST(ZQViewGridTest, ComputeTellsWhetherTheFirstIndexChanged)
{
    // Compute reports a change only when First moves: cursors 5 and 19 stay on the page that
    // starts at 0, 20 moves it to 20, 24 keeps it there, and 0 brings it back.
    ZQViewGrid grid;
    EXPECT_FALSE(grid.Compute(Input(25, 5, 200, 168)));
    EXPECT_FALSE(grid.Compute(Input(25, 19, 200, 168)));
    EXPECT_TRUE(grid.Compute(Input(25, 20, 200, 168)));
    EXPECT_FALSE(grid.Compute(Input(25, 24, 200, 168)));
    EXPECT_TRUE(grid.Compute(Input(25, 0, 200, 168)));
}

TEST(ZQViewGridTest, HitTests)
{
    struct Row {
        const char* name;
        int cursor;
        int x, y;
        int expected;
    };
    // 168 pixels high: ten rows of 16 and a band of 8 below them.
    const Row rows[] = {
        {"first cell", 5, 0, 0, 0},
        {"last pixel of the first item", 5, 79, 15, 0},
        {"second row", 5, 0, 16, 1},
        {"last whole row", 5, 0, 159, 9},
        {"second column", 5, 80, 0, 10},
        {"partly visible third column", 5, 160, 0, 20},
        {"partly visible column, last item", 5, 199, 64, 24},
        {"below the last item of the partial column", 5, 160, 80, -1},
        {"band below the last whole row", 5, 0, 160, -1},
        {"band below the last whole row, second column", 5, 100, 167, -1},
        {"beyond the partial column", 5, 240, 0, -1},
        {"left of the client area", 5, -1, 0, -1},
        {"above the client area", 5, 0, -1, -1},
        {"second page, first cell", 20, 0, 0, 20},
        {"second page, last item", 20, 0, 64, 24},
        {"second page, after the last item", 20, 0, 80, -1},
        {"second page, empty column", 20, 80, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQViewGrid grid;
        grid.Compute(Input(25, row.cursor, 200, 168));
        EXPECT_EQ(grid.HitTest(row.x, row.y), row.expected);
    }
}

TEST(ZQViewGridTest, HitTestOfAnEmptyListMisses)
{
    ZQViewGrid grid;
    grid.Compute(Input(0, 0, 200, 168));
    EXPECT_EQ(grid.HitTest(0, 0), -1);
}

TEST(ZQViewGridTest, ItemRectanglesAndMarkCells)
{
    ZQViewGrid grid;
    grid.Compute(Input(25, 20, 200, 168));
    // On the page starting at 20, item 23 is row 3, so it sits at y = 48. On the first page, item
    // 13 is column 1, row 3, at (80, 48), and its centre hits item 13 again.
    EXPECT_EQ(grid.ItemRect(20), QRect(0, 0, 80, 16));
    EXPECT_EQ(grid.ItemRect(23), QRect(0, 48, 80, 16));
    grid.Compute(Input(25, 0, 200, 168));
    EXPECT_EQ(grid.ItemRect(13), QRect(80, 48, 80, 16));
    EXPECT_EQ(grid.HitTest(grid.ItemRect(13).center()), 13);

    struct Row {
        int x;
        bool mark;
    };
    // The mark area is the first 16 pixels, two characters, of each column: x from 0 to 15 and
    // from 80 to 95. Negative x is outside it.
    const Row rows[] = {{0, true}, {15, true}, {16, false}, {79, false}, {80, true}, {95, true}, {96, false}, {-1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(grid.IsMarkArea(row.x), row.mark);
    }
}

}  // namespace
