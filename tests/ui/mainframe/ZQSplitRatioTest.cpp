#include "ui/mainframe/ZQSplitRatio.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQSplitRatioTest, SplitGivesTheFirstItsShareAndTheSecondTheRest)
{
    struct Row {
        int first, second, rest, percent, leastSecond;
        std::pair<int, int> expected;
    };
    const Row rows[] = {
        {100, 100, 0, 5000, 1, {100, 100}},
        {100, 100, 0, 7500, 1, {150, 50}},
        // The bar between the cells counts to the total.
        {100, 96, 4, 5000, 1, {100, 96}},
        // A negative rest counts as none.
        {100, 100, -30, 2500, 1, {50, 150}},
        // All to the first: the second keeps its least size.
        {100, 100, 0, 10000, 1, {200, 1}},
        {100, 100, 0, 10000, 0, {200, 0}},
        {100, 100, 0, 0, 1, {0, 200}},
        // Shares out of range count as their nearest end.
        {100, 100, 0, 12000, 1, {200, 1}},
        {100, 100, 0, -500, 1, {0, 200}},
        {0, 0, 0, 5000, 1, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.first << "/" << row.second << " rest " << row.rest << " at "
                                          << row.percent);
        EXPECT_EQ(ZQSplitRatio::Split(row.first, row.second, row.rest, row.percent, row.leastSecond), row.expected);
    }
}

TEST(ZQSplitRatioTest, ShareOfCountsATotalBelowOneAsOne)
{
    EXPECT_EQ(ZQSplitRatio::ShareOf(150, 200), 7500);
    EXPECT_EQ(ZQSplitRatio::ShareOf(0, 200), 0);
    EXPECT_EQ(ZQSplitRatio::ShareOf(5, 0), 50000);
    EXPECT_EQ(ZQSplitRatio::ShareOf(5, -3), 50000);
    // No overflow on a large screen.
    EXPECT_EQ(ZQSplitRatio::ShareOf(300000, 400000), 7500);
}

TEST(ZQSplitRatioTest, StepsWrapAtTheEndsOnlyFromTheEndsThemselves)
{
    struct Row {
        bool up;
        int from;
        int expected;
    };
    const Row rows[] = {
        {true, 5000, 5500},   {true, 9800, 10000}, {true, 10000, 0},   {true, 9500, 10000},
        {true, 12000, 10000}, {true, 0, 500},      {false, 5000, 4500}, {false, 300, 0},
        {false, 0, 10000},    {false, 500, 0},     {false, -200, 0},    {false, 10000, 9500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << (row.up ? "up from " : "down from ") << row.from);
        EXPECT_EQ(row.up ? ZQSplitRatio::StepUp(row.from) : ZQSplitRatio::StepDown(row.from), row.expected);
    }
    // The edge cases as a user meets them: twice up from 9800, twice down
    // from 300.
    EXPECT_EQ(ZQSplitRatio::StepUp(ZQSplitRatio::StepUp(9800)), 0);
    EXPECT_EQ(ZQSplitRatio::StepDown(ZQSplitRatio::StepDown(300)), 10000);
}

TEST(ZQSplitRatioTest, EnlargeGivesTheActivePaneTheLargerShare)
{
    struct Row {
        int pane, percent, expected;
    };
    const Row rows[] = {
        {0, 3000, 7000}, {0, 7000, 7000}, {0, 5000, 5000}, {1, 7000, 3000},
        {1, 3000, 3000}, {1, 5000, 5000}, {0, 0, 10000},   {1, 10000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "pane " << row.pane << " at " << row.percent);
        EXPECT_EQ(ZQSplitRatio::Enlarge(row.pane, row.percent), row.expected);
    }
}

}  // namespace
