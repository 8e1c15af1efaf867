/*
 * Tests that CReBar lays its two line-edit bands out either on two stacked rows (break on) or side
 * by side on one 1000-pixel row, and that only the user's gripper drags emit LayoutChanged. Each
 * test calls SetBreak before SetBandWidths, then reads band rectangles, where Row() supplies one
 * row's height. LayoutLog counts the signal, so a test can tell user changes from the frame's own
 * sizing.
 */
#include "ui/mainframe/CReBar.h"

#include "common/sigslot.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// Counts LayoutChanged emissions; deriving from has_slots is what lets the fixture connect to it.
class LayoutLog : public sigslot::has_slots {
public:
    int changes = 0;
    void OnChanged() { ++changes; }
};

class CReBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CReBarTest()
    {
        // Members are initialised before this body runs, so first and second already point at
        // fresh line edits.
        rebar.SetBands(first, second);
        rebar.LayoutChanged.Connect(&log, &LayoutLog::OnChanged);
        // The 1000-pixel width is what every expected rectangle assumes, e.g. a band's right() of
        // 999.
        rebar.resize(1000, rebar.sizeHint().height());
        rebar.show();
    }

    // Band 0's height is one row's height, whether the bands share a row or not.
    int Row() const { return rebar.GetBandRect(0).height(); }

    CReBar rebar;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    LayoutLog log;
};

TEST_F(CReBarTest, BreakPutsEachBandOnARowOfItsOwn)
{
    rebar.SetBreak(true);
    // With the break on, the widths asked for do not matter: each band spans all 1000 pixels.
    rebar.SetBandWidths(500, 100, 200);
    EXPECT_EQ(rebar.sizeHint().height(), 2 * Row());
    EXPECT_EQ(rebar.GetBandRect(0), QRect(0, 0, 1000, Row()));
    EXPECT_EQ(rebar.GetBandRect(1), QRect(0, Row(), 1000, Row()));
    // The child windows sit right of their grippers.
    EXPECT_EQ(first->x(), CReBar::kGripperWidth);
    // The second edit sits 2 pixels below the top of its row.
    EXPECT_EQ(second->y(), Row() + 2);
}

TEST_F(CReBarTest, OneRowSharesTheWidthAsTheFrameAsks)
{
    rebar.SetBreak(false);
    struct Row {
        int firstWidth, firstMinimum, secondMinimum;
        int laidOut;
    };
    // Each row lists the first width asked, the two least widths and the resulting left edge of
    // band 1. For example, 950 would leave band 1 only 50 pixels, so the edge moves back to 1000 -
    // gripper - 200.
    const Row rows[] = {
        {500, 100, 200, 500},
        {300, 60, 200, 300},
        // The second band keeps its least width.
        {950, 190, 200, 1000 - CReBar::kGripperWidth - 200},
        // The first keeps its least width.
        {20, 100, 200, CReBar::kGripperWidth + 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstWidth);
        rebar.SetBandWidths(row.firstWidth, row.firstMinimum, row.secondMinimum);
        EXPECT_EQ(rebar.GetFirstBandWidth(), row.laidOut);
        EXPECT_EQ(rebar.GetBandRect(1).left(), row.laidOut);
        // QRect::right() is left + width - 1, so 999 means band 1 reaches the far edge at every
        // width.
        EXPECT_EQ(rebar.GetBandRect(1).right(), 999);
        EXPECT_EQ(rebar.GetBandRect(1).top(), 0);
    }
    EXPECT_EQ(log.changes, 0) << "the frame's own sizing is no change of the user's";
}

TEST_F(CReBarTest, DraggingTheSecondGripperMovesTheBorderAndChangesRows)
{
    rebar.SetBreak(false);
    rebar.SetBandWidths(500, 100, 200);
    // Four pixels into band 1 at mid-row lands on its gripper, since each child starts
    // kGripperWidth in.
    const QPoint grip = rebar.GetBandRect(1).topLeft() + QPoint(4, Row() / 2);

    QTest::mousePress(&rebar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&rebar, grip + QPoint(-120, 0));
    QTest::mouseRelease(&rebar, Qt::LeftButton, {}, grip + QPoint(-120, 0));
    // A 120-pixel drag to the left moves the border from 500 to 380.
    EXPECT_EQ(rebar.GetFirstBandWidth(), 380);
    EXPECT_FALSE(rebar.IsBreak());
    EXPECT_EQ(log.changes, 1);

    const QPoint moved = rebar.GetBandRect(1).topLeft() + QPoint(4, Row() / 2);
    QTest::mousePress(&rebar, Qt::LeftButton, {}, moved);
    // Dragging down by one row moves band 1 onto a row of its own, which turns the break on.
    QTest::mouseMove(&rebar, moved + QPoint(0, Row()));
    QTest::mouseRelease(&rebar, Qt::LeftButton, {}, moved + QPoint(0, Row()));
    EXPECT_TRUE(rebar.IsBreak());
    EXPECT_EQ(log.changes, 2);

    // Back up onto the first row: the border is where the user left it.
    const QPoint below = rebar.GetBandRect(1).topLeft() + QPoint(4, Row() / 2);
    QTest::mousePress(&rebar, Qt::LeftButton, {}, below);
    QTest::mouseMove(&rebar, below - QPoint(0, Row()));
    QTest::mouseRelease(&rebar, Qt::LeftButton, {}, below - QPoint(0, Row()));
    EXPECT_FALSE(rebar.IsBreak());
    EXPECT_EQ(rebar.GetFirstBandWidth(), 380);
    EXPECT_EQ(log.changes, 3);

    // A click that moves nothing is no change.
    QTest::mouseClick(&rebar, Qt::LeftButton, {}, rebar.GetBandRect(1).topLeft() + QPoint(4, 4));
    // Pressing and releasing on the gripper without moving emits nothing.
    EXPECT_EQ(log.changes, 3);
}

}  // namespace
