/*
 * Checks ZQFileList::Update, which compares a list already read from T:\d with the disk and
 * changes it in place. Vanished items go, new ones are added and changed ones are refreshed, while
 * marks, cursor, locks, icons and counters follow. SetUp creates files a, b and c of 10, 20 and 30
 * bytes plus the folder sub, then reads them. Item looks an item up by name and Mark marks it. A
 * failed read is expected to change nothing.
 */
#include "filelist/ZQFileList.h"

#include "filelist/ZQIconHandle.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZQFileListUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.Add("d/a", std::string(10, 'a'));
        tree.Add("d/b", std::string(20, 'b'));
        tree.Add("d/c", std::string(30, 'c'));
        tree.Add("d/sub/");
        ASSERT_TRUE(list.Read("T:\\d"));
    }

    ZQFileItem& Item(const std::string& name)
    {
        // FindItem gives null for an absent name; the EXPECT reports that name before the item is
        // used.
        ZQFileItem* item = list.FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }

    void Mark(const std::string& name) { list.SetItemMark(Item(name), true); }

    ZQTempTree tree;
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQTestFileList list;
};

TEST_F(ZQFileListUpdate, MarksAndCountersFollowTheDisk)
{
    Mark("a");
    Mark("b");
    Mark("c");
    fs::remove(tree.Host("d/a"));                                           // deleted
    tree.Add("d/n", "new");                                                 // added
    tree.Add("d/b", std::string(50, 'b'));                                  // resized
    // Moving the write time 50 hours back makes it differ from the time read in SetUp, which
    // kWriteChanged reflects.
    fs::last_write_time(tree.Host("d/b"), fs::file_time_type::clock::now() - std::chrono::hours(50));
    fs::remove(tree.Host("d/c"));                                           // became a folder
    tree.Add("d/c/");

    ASSERT_TRUE(list.Update());

    // a is gone. b stays marked with its new size, and c, now a folder, stays marked. n is new,
    // unmarked and last. That gives two marks (b, c), the files b and n, and the folders sub and
    // c.
    EXPECT_EQ(list.FindItem("a"), nullptr);
    EXPECT_TRUE(Item("b").IsMarked());
    EXPECT_TRUE(Item("b").HasFlag(ZQFileItem::kWriteChanged));
    EXPECT_EQ(Item("b").GetSize(), 50u);
    EXPECT_TRUE(Item("c").IsDirectory());
    EXPECT_TRUE(Item("n").HasFlag(ZQFileItem::kNew));
    EXPECT_FALSE(Item("n").IsMarked());
    EXPECT_EQ(list.ItemAt(list.GetCount() - 1)->GetNameText(), "n");
    EXPECT_EQ(list.GetMarkCount(), 2);
    // The marked size adds b's 50 bytes to whatever size the folder c reports.
    EXPECT_EQ(list.GetMarkedSize(), 50u + Item("c").GetSize());
    EXPECT_EQ(list.GetFileCount(), 2);
    EXPECT_EQ(list.GetDirectoryCount(), 2);
    ExpectConsistent(list);
}

TEST_F(ZQFileListUpdate, LockMarksGoAndTheCountIsRecounted)
{
    Item("a").AddFlags(ZQFileItem::kReadLocked);
    Item("b").AddFlags(ZQFileItem::kWriteLocked);
    Mark("a");
    // A read lock and a write lock both count here, giving 2.
    list.RecountReadLocks();
    ASSERT_EQ(list.GetReadLockCount(), 2);
    ASSERT_TRUE(list.Update());
    // Update drops every lock flag and recounts to 0, but keeps a's mark.
    EXPECT_FALSE(Item("a").HasFlag(ZQFileItem::kLockFlags));
    EXPECT_FALSE(Item("b").HasFlag(ZQFileItem::kLockFlags));
    EXPECT_TRUE(Item("a").IsMarked());
    EXPECT_EQ(list.GetReadLockCount(), 0);
    ExpectConsistent(list);
}

TEST_F(ZQFileListUpdate, NewItemsJoinTheListingBeforeTheSortStack)
{
    // a and c are stacked. Once a is deleted, c is the only stacked item left.
    ASSERT_TRUE(list.PushToStack(list.IndexOfName("a")));
    ASSERT_TRUE(list.PushToStack(list.IndexOfName("c")));
    tree.Add("d/n1");
    tree.Add("d/n2");
    fs::remove(tree.Host("d/a"));
    ASSERT_TRUE(list.Update());
    EXPECT_EQ(list.GetStackCount(), 1);
    const std::vector<std::string> names = ItemNames(list);
    // .., sub, b, n1, n2 and c: the new files are listed ahead of c, which stays last as the
    // stacked item.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.back(), "c");
    EXPECT_TRUE(list.IsListedIndex(list.IndexOfName("n1")));
    EXPECT_TRUE(list.IsListedIndex(list.IndexOfName("n2")));
    ExpectConsistent(list);
}

TEST_F(ZQFileListUpdate, FailedReadChangesNothing)
{
    Mark("b");
    list.SetCursor(list.IndexOfName("c"));
    const std::vector<std::string> before = ItemNames(list);
    fs::remove_all(tree.Host("d"));
    // Removing the whole folder makes the read fail, so names, cursor and mark stay as they were.
    EXPECT_FALSE(list.Update());
    EXPECT_EQ(ItemNames(list), before);
    EXPECT_EQ(list.GetCursorName().GetText(), "c");
    EXPECT_EQ(list.GetMarkCount(), 1);
    ExpectConsistent(list);
}

TEST_F(ZQFileListUpdate, FollowsTheDefaultSortWhenAutomatic)
{
    list.SetPath("T:\\d");
    // With AutoSort on, 0first lands after the folders in name order, and the cursor follows b by
    // name from index 3 to 4.
    list.AutoSort();
    list.SetCursor(list.IndexOfName("b"));
    tree.Add("d/0first");
    ASSERT_TRUE(list.Update());
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"..", "sub", "0first", "a", "b", "c"}));
    EXPECT_EQ(list.GetCursorName().GetText(), "b");
    ExpectConsistent(list);
}

TEST_F(ZQFileListUpdate, ItemsThatGoTakeTheirIconsOutOfTheCount)
{
    const ZQSharedCountedPtr<ZQIconHandle> icon(new ZQIconHandle("text/plain"));
    for (const char* name : {"a", "b", "c", "sub"}) {
        // Four items share one icon and each AddIconCount adds one, giving 4; .. has none.
        Item(name).SetIcon(icon);
        list.AddIconCount();
    }
    fs::remove(tree.Host("d/a"));
    tree.Add("d/n", "new");
    ASSERT_TRUE(list.Update());
    // Three items kept their icons; the new one has none, so the idle step
    // sees that a reader is needed again.
    EXPECT_EQ(list.GetIconCount(), 3);
    // Three icons against five items: .., sub, b, c and n.
    EXPECT_LT(list.GetIconCount(), list.GetCount());
    // Removing b, which holds an icon, lowers the count to 2.
    ASSERT_TRUE(list.RemoveItem(list.IndexOfName("b")));
    EXPECT_EQ(list.GetIconCount(), 2);
}

}  // namespace
