/*
 * Checks how the sorter orders file items, first through the single comparison functions and then
 * through whole lists sorted with a sort option. The table rows build items with `MakeItem` or
 * `AddTestItem`, build options with `Option`, and compare the resulting names against an expected
 * order. A fixture reads a temporary folder mounted as drive T, marks and locks some items, and
 * then checks a disk-order sort. That sort is checked both when it rereads the folder and when it
 * only keeps the current order.
 */
#include "filelist/ZQFileSorter.h"

#include "filelist/ZQSortOption.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr plat::DWORD kReadOnly = plat::FILE_ATTRIBUTE_READONLY;
constexpr plat::DWORD kHidden = plat::FILE_ATTRIBUTE_HIDDEN;

// Only the high dword of the write time comes from `writeHigh`, so the rows that compare times
// differ by that value alone.
ZQFileItem MakeItem(const std::string& name, std::uint64_t size = 0, plat::DWORD writeHigh = 0)
{
    ZQFileItem item;
    item.SetName(name);
    item.SetSize(size);
    plat::FILETIME time;
    time.dwHighDateTime = writeHigh;
    item.SetWriteTime(ZQFileTime(time));
    return item;
}

// Gathers the five sort settings into one option; `flags` defaults to 0, so only the new-first
// test passes group flags.
ZQSortOption Option(int key, bool reverse, std::uint32_t groups, const std::string& extensions,
                    std::uint32_t flags = 0)
{
    ZQSortOption option;
    option.SetKey(key);
    option.SetReverse(reverse);
    option.SetAttributeGroups(groups);
    option.SetPriorityExtensions(extensions);
    option.SetGroupFlags(flags);
    return option;
}

// Each row calls one comparator on `a` and `b` and checks whether `a` sorts strictly before `b`;
// when the keys tie, the comparison falls back to the name.
TEST(ZQFileSorterCompare, KeysThenNames)
{
    using Compare = bool (*)(const ZQFileItem&, const ZQFileItem&);
    // 2023, and about a day later: times outside 1980-2107 read as zero.
    const plat::DWORD day = 0x01D9E1A0;
    // Raising only the high dword keeps both times inside the range that is read as nonzero, so
    // "older first" compares two real times instead of two zeros.
    const plat::DWORD nextDay = day + 0xC9;
    struct Row {
        const char* what;
        Compare compare;
        ZQFileItem a;
        ZQFileItem b;
        bool before;
    };
    // "README" and "Readme" match when case is ignored and then split by bytes, 'E' (0x45) before
    // 'e' (0x65). A size of 4 << 30 is 4294967296, which wraps to 0 in 32 bits; a 32-bit compare
    // would then fall back to names and put "z" after "a". "equal is not before" holds the strict
    // ordering that std::sort needs.
    const Row rows[] = {
        {"name ignores case", CompareItemsByName, MakeItem("abc"), MakeItem("ABD"), true},
        {"name: case only by bytes", CompareItemsByName, MakeItem("README"), MakeItem("Readme"), true},
        {"name: case only, reversed", CompareItemsByName, MakeItem("Readme"), MakeItem("README"), false},
        {"name: underscore first", CompareItemsByName, MakeItem("a_b"), MakeItem("abc"), true},
        {"extension first", CompareItemsByExt, MakeItem("z.a"), MakeItem("a.b"), true},
        {"same extension by name", CompareItemsByExt, MakeItem("b.txt"), MakeItem("a.TXT"), false},
        {"no extension first", CompareItemsByExt, MakeItem("zz"), MakeItem("a.c"), true},
        {"size is 64-bit", CompareItemsBySize, MakeItem("z", 0), MakeItem("a", std::uint64_t{4} << 30), true},
        {"size is 64-bit, reversed", CompareItemsBySize, MakeItem("a", std::uint64_t{4} << 30), MakeItem("z", 0),
         false},
        {"same size by name", CompareItemsBySize, MakeItem("b", 5), MakeItem("a", 5), false},
        {"older first", CompareItemsByWrite, MakeItem("z", 0, day), MakeItem("a", 0, nextDay), true},
        {"same time by name", CompareItemsByWrite, MakeItem("a", 0, day), MakeItem("b", 0, day), true},
        {"equal is not before", CompareItemsByName, MakeItem("x"), MakeItem("x"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.compare(row.a, row.b), row.before);
    }
}

// `items` are name and attribute pairs added in this order, and `order` is the expected name
// sequence after `Sort`.
struct ListRow {
    const char* what;
    std::vector<std::pair<std::string, plat::DWORD>> items;  // in list order
    ZQSortOption option;
    std::vector<std::string> order;
};

TEST(ZQFileSorterList, SortAndGroupTable)
{
    // In the unknown-key row, the key leaves the list order b,d,c,a unsorted. Reversing it gives
    // a,c,d,b, and the grouping then lifts the folder d first, giving d,a,c,b. The priority row
    // trims " exe ; ; txt" to exe and txt, skips the empty piece, matches c.TXT whatever its case,
    // and leaves the folder d.exe in place.
    const ListRow rows[] = {
        {"defaults: parent, read-only folders, folders, lzh, zip, read-only files, rest",
         {{"c.txt", 0}, {"hidden.h", kHidden}, {"a.zip", 0}, {"rodir", kDir | kReadOnly}, {"..", kDir},
          {"ro.txt", kReadOnly}, {"dir", kDir}, {"b.lzh", 0}},
         Option(0, false, 17, "lzh;zip"),
         {"..", "rodir", "dir", "b.lzh", "a.zip", "ro.txt", "c.txt", "hidden.h"}},
        {"reverse in a subfolder keeps the parent first",
         {{"a", 0}, {"..", kDir}, {"c", 0}, {"b", 0}},
         Option(0, true, 0, ""),
         {"..", "c", "b", "a"}},
        {"reverse in a root turns everything",
         {{"a", 0}, {"c", 0}, {"b", 0}},
         Option(0, true, 0, ""),
         {"c", "b", "a"}},
        {"one item is not grouped", {{"only", kHidden}}, Option(0, false, 0x2, ""), {"only"}},
        {"attribute groups in their order",
         {{"n", 0}, {"h", kHidden}, {"s", plat::FILE_ATTRIBUTE_SYSTEM}, {"r", kReadOnly},
          {"rh", kReadOnly | kHidden}, {"ar", plat::FILE_ATTRIBUTE_ARCHIVE}},
         Option(0, false, 0x27, ""),
         {"r", "rh", "h", "s", "ar", "n"}},
        {"priority extensions: trimmed, empty pieces skipped, folders left",
         {{"b.txt", 0}, {"a.exe", 0}, {"d.exe", kDir}, {"c.TXT", 0}, {"z", 0}},
         Option(0, false, 0, " exe ; ; txt"),
         {"a.exe", "b.txt", "c.TXT", "d.exe", "z"}},
        {"DOS system files lead a root",
         {{"dir", kDir}, {"a.txt", 0}, {"msdos.sys", 0}, {"IBMDOS.COM", 0}, {"IO.SYS", 0}, {"IBMBIO.COM", 0}},
         Option(0, false, 17, "lzh;zip"),
         {"IO.SYS", "msdos.sys", "IBMBIO.COM", "IBMDOS.COM", "dir", "a.txt"}},
        {"DOS system files in a subfolder are files",
         {{"IO.SYS", 0}, {"..", kDir}, {"a.txt", 0}, {"dir", kDir}},
         Option(0, false, 17, "lzh;zip"),
         {"..", "dir", "a.txt", "IO.SYS"}},
        {"an unknown key only reverses and groups",
         {{"b", 0}, {"d", kDir}, {"c", 0}, {"a", 0}},
         Option(7, true, 0x10, ""),
         {"d", "a", "c", "b"}},
    };
    // Each row gets a fresh list, so no marks or order carry over from one row to the next.
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.what);
        ZQTestFileList list;
        for (const auto& [name, attributes] : row.items)
            AddTestItem(list, name, attributes);
        EXPECT_TRUE(list.Sort(row.option));
        EXPECT_EQ(ItemNames(list), row.order);
        ExpectConsistent(list);
    }
}

// Flagging is done after the items are added. With kNewFirst, n2 comes out ahead of n1 even though
// n1 is the earlier name, while the other items keep name order.
TEST(ZQFileSorterList, NewItemsFirstInReverseOrder)
{
    ZQTestFileList list;
    for (const char* name : {"a", "n1", "b", "n2"})
        AddTestItem(list, name);
    list.FindItem("n1")->AddFlags(ZQFileItem::kNew);
    list.FindItem("n2")->AddFlags(ZQFileItem::kNew);
    ASSERT_TRUE(list.Sort(Option(0, false, 0, "", ZQSortOption::kNewFirst)));
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"n2", "n1", "a", "b"}));
}

// The flags are set on the items directly, so RecountReadLocks runs afterwards to bring the list's
// own read-lock count in line with them.
class ZQFileSorterDiskOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Read("T:\\d"));
        ASSERT_TRUE(list.Sort(Option(0, false, 0, "")));
        list.SetItemMark(*list.FindItem("b"), true);
        list.FindItem("c")->AddFlags(ZQFileItem::kWriteLocked);
        list.FindItem("a")->AddFlags(ZQFileItem::kReadLocked | ZQFileItem::kWriteChanged);
        list.RecountReadLocks();
    }

    // Members are built in declaration order, so the tree exists before drive T maps onto it. They
    // are destroyed in reverse, so the mapping goes before the tree is deleted.
    ZQTempTree tree{{"d/a", "d/b", "d/c", "d/e"}};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQTestFileList list;
};

// A manual disk-order sort rereads the folder. The order on disk is not fixed, so the names are
// sorted before the compare. The mark, both locks, kWriteChanged and the running watch all have to
// survive the reread.
TEST_F(ZQFileSorterDiskOrder, ManualSortRereadsKeepingMarksAndLocks)
{
    ASSERT_TRUE(list.StartWatch());
    ASSERT_TRUE(list.Sort(Option(ZQSortOption::kDiskOrder, false, 0, "")));
    std::vector<std::string> names = ItemNames(list);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"..", "a", "b", "c", "e"}));
    EXPECT_TRUE(list.FindItem("b")->IsMarked());
    EXPECT_TRUE(list.FindItem("c")->IsWriteLocked());
    EXPECT_TRUE(list.FindItem("a")->IsReadLocked());
    EXPECT_TRUE(list.FindItem("a")->HasFlag(ZQFileItem::kWriteChanged));
    EXPECT_TRUE(list.IsWatching());
    EXPECT_FALSE(list.IsAutoSort());
    ExpectConsistent(list);
    list.StopWatch(true);
}

// Deleting the folder makes the reread fail. Sort then returns false, the names, cursor and mark
// stay as they were, and the error is recorded.
TEST_F(ZQFileSorterDiskOrder, FailedRereadRestoresTheListing)
{
    ASSERT_TRUE(list.SetCursor(list.IndexOfName("c")));
    const std::vector<std::string> before = ItemNames(list);
    std::filesystem::remove_all(tree.Host("d"));
    EXPECT_FALSE(list.Sort(Option(ZQSortOption::kDiskOrder, false, 0, "")));
    EXPECT_EQ(ItemNames(list), before);
    EXPECT_EQ(list.GetCursorName().GetText(), "c");
    EXPECT_TRUE(list.FindItem("b")->IsMarked());
    EXPECT_EQ(list.GetLastReadError(), plat::ERROR_PATH_NOT_FOUND);
    ExpectConsistent(list);
}

TEST_F(ZQFileSorterDiskOrder, AutomaticDiskOrderKeepsTheOrder)
{
    ASSERT_TRUE(list.Sort(Option(0, true, 0, "")));
    const std::vector<std::string> before = ItemNames(list);
    std::filesystem::remove(tree.Host("d/e"));
    // With the second argument true, disk order keeps the present reverse order and does not
    // reread, so the deleted d/e is not noticed.
    EXPECT_TRUE(list.SortItems(Option(ZQSortOption::kDiskOrder, false, 0, ""), true));
    EXPECT_EQ(ItemNames(list), before);
}

}  // namespace
