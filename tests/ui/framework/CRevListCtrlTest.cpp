/*
 * Exercises CRevListCtrl, whose rows are QTreeWidgetItems. The fixture fills three rows across two
 * columns and shows the window so that clicks have real geometry. The tests check that a click
 * anywhere on a row selects and focuses it, that a column inserted in front shifts the existing
 * cells, and that out-of-range indexes are refused without changing anything.
 */
#include "ui/framework/CRevListCtrl.h"

#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class CRevListCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    CRevListCtrlTest()
    {
        list.InsertColumn(0, "タイトル", 120);
        list.InsertColumn(1, "移動先", 200);
        for (const char* title : {"一", "二", "三"})
            list.SetItemText(list.InsertItem(-1, title), 1, std::string("C:\\") + title);
        // Sized and shown so that visualItemRect returns coordinates a mouse click can hit.
        list.resize(400, 200);
        list.show();
    }

    CRevListCtrl list;
};

TEST_F(CRevListCtrlTest, AClickAnywhereOnARowSelectsAndFocusesIt)
{
    EXPECT_EQ(list.GetFocusedItem(), -1);
    QTreeWidgetItem* second = list.topLevelItem(1);
    // Moving the row's left edge in by 250 pixels puts the centre well past the 120-pixel first
    // column.
    const QRect lastCell = list.visualItemRect(second).adjusted(250, 0, 0, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, lastCell.center());
    EXPECT_EQ(list.GetFocusedItem(), 1);
    EXPECT_TRUE(second->isSelected());

    list.ClearSelection();
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

TEST_F(CRevListCtrlTest, ColumnsAndCellsStayInPlaceAndBadIndexesChangeNothing)
{
    // A column put in front moves the cells right with their columns.
    list.InsertColumn(0, "", 20);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(1).toStdString(), "タイトル");
    EXPECT_EQ(list.GetItemText(2, 1), "三");
    EXPECT_EQ(list.GetItemText(2, 2), "C:\\三");
    EXPECT_EQ(list.GetItemText(2, 0), "");
    EXPECT_EQ(list.columnWidth(0), 20);

    // With three rows and three columns, index 3 is one past each end and -1 is below; each call
    // is refused.
    EXPECT_FALSE(list.SetItemText(3, 0, "x"));
    EXPECT_FALSE(list.SetItemText(0, 3, "x"));
    EXPECT_FALSE(list.SetItemText(-1, 0, "x"));
    EXPECT_EQ(list.GetItemText(5, 0), "");
    EXPECT_FALSE(list.SelectItem(3));
    EXPECT_FALSE(list.SelectItem(-1));
    EXPECT_EQ(list.GetItemCount(), 3);

    EXPECT_TRUE(list.SelectItem(2));
    EXPECT_EQ(list.GetFocusedItem(), 2);
    // An item put at the front goes there; one out of range to the end.
    EXPECT_EQ(list.InsertItem(0, "零"), 0);
    // 99 is beyond the four rows, so the item is appended at index 4.
    EXPECT_EQ(list.InsertItem(99, "末"), 4);
    EXPECT_EQ(list.GetItemText(4, 0), "末");
}

}  // namespace
