/*
 * Checks the sort stack of ZQFileList on five items added without a disk. PushToStack moves a
 * listed item to the end of the list, where stacked items wait, and PopFromStack puts the last
 * stacked item back just after a listed index. Index -1 stands for the cursor item, .. is never
 * pushed, and a pop needs a listed index. The tests also check that the cursor stays among listed
 * items, that arranging stops the watch and the automatic sort, and that Sort or RemoveItem lowers
 * the stack.
 */
#include "filelist/ZQFileList.h"

#include "options/ZQOptions.h"
#include "filelist/ZQSortOption.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQFileListStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // .. is a folder and a to d are plain files, so each test starts with five listed items
        // and an empty stack.
        for (const char* name : {"..", "a", "b", "c", "d"})
            AddTestItem(list, name, std::string(name) == ".." ? kDir : 0);
    }

    ZQTestFileList list;
};

TEST_F(ZQFileListStack, PushAndPopRefuseWhatIsNotListed)
{
    struct Row {
        const char* step;
        int index;
        bool done;
        std::vector<std::string> order;
    };
    // Push 1 sends a to the end, and push 3 then takes d, leaving .., b and c listed. Pushing 3
    // again names the stacked a and is refused. Popping to 3 is refused too, since only indexes 0
    // to 2 are listed. Pop 0 brings back d, the last pushed, right after ..
    const Row rows[] = {
        {"push", 0, false, {"..", "a", "b", "c", "d"}},  // ".."
        {"push", 5, false, {"..", "a", "b", "c", "d"}},
        {"push", -2, false, {"..", "a", "b", "c", "d"}},
        {"pop", 1, false, {"..", "a", "b", "c", "d"}},  // nothing stacked
        {"push", 1, true, {"..", "b", "c", "d", "a"}},
        {"push", 3, true, {"..", "b", "c", "a", "d"}},
        {"push", 3, false, {"..", "b", "c", "a", "d"}},  // a stacked index
        {"pop", 3, false, {"..", "b", "c", "a", "d"}},
        {"pop", 0, true, {"..", "d", "b", "c", "a"}},  // last in, first out
        {"push", 2, true, {"..", "d", "c", "a", "b"}},
        {"push", 1, true, {"..", "c", "a", "b", "d"}},
        {"push", 1, true, {"..", "a", "b", "d", "c"}},
        {"push", 0, false, {"..", "a", "b", "d", "c"}},  // one listed item left... is ".." itself
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.step) + " " + std::to_string(row.index));
        const bool push = std::string(row.step) == "push";
        // ExpectConsistent runs after every step, whether it was accepted or refused.
        EXPECT_EQ(push ? list.PushToStack(row.index) : list.PopFromStack(row.index), row.done);
        EXPECT_EQ(ItemNames(list), row.order);
        ExpectConsistent(list);
    }
    // a, b, d and c all end up stacked, so four.
    EXPECT_EQ(list.GetStackCount(), 4);
}

TEST_F(ZQFileListStack, TheCursorNeverEntersTheStack)
{
    ZQOptionScope<bool> loop(ZQOptions::CursorLoop, false);
    ASSERT_TRUE(list.SetCursor(4));
    // The cursor's d is stacked, so the cursor steps back to 3, the last listed item c, and
    // neither moving down nor moving forward gets past it.
    ASSERT_TRUE(list.PushToStack(-1));  // d, the cursor item
    EXPECT_EQ(list.GetCursor(), 3);
    list.CursorDown();
    EXPECT_EQ(list.GetCursor(), 3);
    list.CursorForward(10);
    EXPECT_EQ(list.GetCursor(), 3);
    EXPECT_FALSE(list.SetCursor(4));
}

TEST_F(ZQFileListStack, PopAfterTheCursorItem)
{
    ASSERT_TRUE(list.PushToStack(1));
    ASSERT_TRUE(list.PushToStack(1));  // a, then b stacked
    ASSERT_TRUE(list.SetCursor(2));    // d
    ASSERT_TRUE(list.PopFromStack(-1));
    // The stack is a then b. b, pushed last, goes back right after d at the cursor, so d keeps
    // index 2.
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"..", "c", "d", "b", "a"}));
    EXPECT_EQ(list.GetCursor(), 2);
}

TEST_F(ZQFileListStack, ArrangingStopsTheWatchAndTheAutomaticSort)
{
    // A folder that exists: the watch of one that cannot be watched ends on
    // its own, maybe before the first look at it.
    ZQTempTree tree;
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    list.SetRealPath(ZQPath("T:\\"));
    list.AutoSort();
    ASSERT_TRUE(list.StartWatch());
    ASSERT_TRUE(list.IsWatching());
    // Pushing alone is enough to end both the watch and AutoSort.
    ASSERT_TRUE(list.PushToStack(2));
    EXPECT_FALSE(list.IsWatching());
    EXPECT_FALSE(list.IsAutoSort());
}

TEST_F(ZQFileListStack, SortingEndsTheArrangement)
{
    ASSERT_TRUE(list.PushToStack(1));
    ASSERT_TRUE(list.PushToStack(1));
    ZQSortOption option;
    ASSERT_TRUE(list.Sort(option));
    // Sorting empties the stack and returns the items to name order.
    EXPECT_EQ(list.GetStackCount(), 0);
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"..", "a", "b", "c", "d"}));
    ExpectConsistent(list);
}

TEST_F(ZQFileListStack, RemovingAStackedItemLowersTheStack)
{
    ASSERT_TRUE(list.PushToStack(1));
    // a was stacked at index 4. Removing it leaves four items, so index 4 no longer exists and the
    // second removal fails, as does -1.
    ASSERT_TRUE(list.RemoveItem(4));
    EXPECT_EQ(list.GetStackCount(), 0);
    EXPECT_FALSE(list.RemoveItem(4));
    EXPECT_FALSE(list.RemoveItem(-1));
    ExpectConsistent(list);
}

}  // namespace
