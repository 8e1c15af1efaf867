#include "ui/framework/CColStrListBox.h"

#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CColStrListBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

// Colours whose order the first rule (the sum) does not settle, and some
// whose order it does.
const std::vector<plat::DWORD> kColours = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x010203, 0x030201, 0x020103,
    0x102030, 0x302010, 0x203010, 0x808080, 0x7F8081, 0x81807F, 0x00FFFF, 0xFFFF00,
};

TEST_F(CColStrListBoxTest, ColourOrderIsAStrictOrder)
{
    for (plat::DWORD a : kColours) {
        EXPECT_EQ(CColStrListBox::CompareItem(a, a), 0);
        for (plat::DWORD b : kColours) {
            SCOPED_TRACE(::testing::Message() << std::hex << a << " " << b);
            const int ab = CColStrListBox::CompareItem(a, b);
            const int ba = CColStrListBox::CompareItem(b, a);
            // Antisymmetric, and only equal colours are equal.
            EXPECT_EQ(ab < 0, ba > 0);
            EXPECT_EQ(ab == 0, a == b);
            for (plat::DWORD c : kColours) {
                if (ab < 0 && CColStrListBox::CompareItem(b, c) < 0) {
                    EXPECT_LT(CColStrListBox::CompareItem(a, c), 0) << std::hex << c;
                }
            }
        }
    }
}

TEST_F(CColStrListBoxTest, ColourOrderGoesBySumThenBlueGreenRed)
{
    struct Row {
        plat::DWORD first, second;
    };
    // `first` comes before `second`.
    const Row rows[] = {
        {0x000000, 0x000001},  // smaller sum
        {0x0000FF, 0x808000},  // 255 < 256 although its blue is smaller
        {0x010000, 0x000100},  // equal sums: the larger blue first
        {0x000100, 0x000001},  // equal sums and blue: the larger green first
        {0x020103, 0x010203},  // blue decides before red
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.first << " before " << row.second);
        EXPECT_LT(CColStrListBox::CompareItem(row.first, row.second), 0);
        EXPECT_GT(CColStrListBox::CompareItem(row.second, row.first), 0);
    }
    // Only the colour's three bytes count.
    EXPECT_EQ(CColStrListBox::CompareItem(0xFF123456, 0x00123456), 0);
}

TEST_F(CColStrListBoxTest, ColourIndexesOutsideTheEntriesChangeNothing)
{
    CColStrListBox box;
    box.SetDefaultColor(0x112233);
    EXPECT_EQ(box.AddString(".txt"), 0);
    EXPECT_EQ(box.AddString(".doc"), 1);
    EXPECT_TRUE(box.SetColor(1, 0x0000FF));
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(box.SetColor(index, 0xFF0000));
        EXPECT_EQ(box.GetColor(index), 0x112233u);
        EXPECT_EQ(box.GetText(index), "");
    }
    EXPECT_EQ(box.GetColor(0), 0x112233u);
    EXPECT_EQ(box.GetColor(1), 0x0000FFu);
    box.ResetContent();
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(box.SetColor(0, 0));
}

TEST_F(CColStrListBoxTest, SortedBoxKeepsEntriesInColourOrder)
{
    CColStrListBox box;
    const std::pair<const char*, plat::DWORD> entries[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0x0000FF}, {"blue", 0xFF0000}, {"grey", 0x808080},
    };
    for (const auto& [text, colour] : entries)
        box.SetColor(box.AddString(text), colour);
    box.SetSorted(true);
    std::vector<std::string> order;
    for (int i = 0; i < box.count(); ++i)
        order.push_back(box.GetText(i));
    EXPECT_EQ(order, (std::vector<std::string>{"black", "blue", "red", "grey", "white"}));
    // A new entry in the default colour (black) goes after the other black.
    EXPECT_EQ(box.AddString("new"), 1);
}

}  // namespace
