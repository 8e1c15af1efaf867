/*
 * Checks how ZQFileList reads a folder from disk. A temporary tree is mapped to a drive letter and
 * Read fills the list; the tests then check masks, the hidden-entry option, counters, column
 * widths, error codes and where Reread leaves the cursor. Each fixture test reads through the same
 * list, so every Read is expected to replace what the list held before. Widths are also checked on
 * lists filled by AddTestItem, with no disk involved.
 */
#include "filelist/ZQFileList.h"

#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sorting makes each comparison independent of the order in which Read lists entries.
std::vector<std::string> SortedNames(const ZQFileList& list)
{
    std::vector<std::string> names = ItemNames(list);
    std::sort(names.begin(), names.end());
    return names;
}

class ZQFileListRead : public ::testing::Test {
protected:
    // Entries ending in a slash become folders. sub holds five files and the folder inner, which
    // the counts below expect as the only directory in sub.
    ZQTempTree tree{{"sub/", "sub/a.c", "sub/b.h", "sub/x.c", "sub/x.cpp", "sub/notes.txt", "sub/inner/", "empty/"}};
    // Maps drive letter T to the tree's root, so T:\sub reaches the tree's sub folder.
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQTestFileList list;
};

TEST_F(ZQFileListRead, MasksListDirectoriesAndMatchingFilesOnce)
{
    struct Row {
        const char* mask;
        std::vector<std::string> names;
    };
    // Folders and .. are listed under every mask, even *.zzz. Spaces around pieces are dropped,
    // and so is the empty piece after the last semicolon.
    const Row rows[] = {
        {"*.*", {"..", "a.c", "b.h", "inner", "notes.txt", "x.c", "x.cpp"}},
        {"*.c; *.h ;", {"..", "a.c", "b.h", "inner", "x.c"}},
        // x.c matches both pieces and is listed once.
        {"*.c;x*", {"..", "a.c", "inner", "x.c", "x.cpp"}},
        {"*.zzz", {"..", "inner"}},
        // Pieces that name another folder are ignored.
        {"..\\*;sub/*;T:*;*.h", {"..", "b.h", "inner"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        list.SetMask(row.mask);
        // The same list is read again for each row, so every row also shows that a new Read
        // replaces the previous row's items.
        ASSERT_TRUE(list.Read("T:\\sub"));
        EXPECT_EQ(SortedNames(list), row.names);
        EXPECT_EQ(list.GetLastReadError(), 0u);
        EXPECT_TRUE(list.IsRead());
        EXPECT_EQ(list.GetRealPath().GetText(), "T:\\sub");
    }
}

TEST_F(ZQFileListRead, CountsAndWidthsInColumns)
{
    // Each of the two wide characters takes 2 columns, so 4 plus 5 for .text gives 9, although the
    // name has 11 bytes.
    tree.Add("sub/\xE3\x81\x82\xE3\x81\x84.text");  // あい.text: 9 columns
    ASSERT_TRUE(list.Read("T:\\sub"));
    // Eight items: .., inner, the five fixture files and the added one. Six of them are files.
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetFileCount(), 6);
    EXPECT_EQ(list.GetDirectoryCount(), 1);  // ".." is not counted
    // notes.txt is also 9 columns wide, so the wide name ties it rather than beating it.
    EXPECT_EQ(list.GetLongestName(), 9);
    EXPECT_EQ(list.GetLongestBase(), 5);  // "inner", "notes"
    // Only the added name's extension, text, reaches 4; cpp and txt are 3.
    EXPECT_EQ(list.GetLongestExtension(), 4);
    // No name here holds a backslash, which is what the separator width measures up to (9 for
    // abcdefghi\f below).
    EXPECT_EQ(list.GetLongestSeparator(), 0);
}

// Widths are measured in columns while a name's bytes only bound them: a
// wide name of many bytes must not keep a longer narrow one from counting.
TEST(ZQFileListWidths, FollowColumnsWhateverTheOrder)
{
    struct Row {
        std::vector<std::string> names;
        int name, base, extension, separator;
    };
    const std::string a4 = "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82";  // ああああ: 12 bytes, 8 columns
    // The rows pit a4's 8 columns against 9 or 10 narrow ones, in either order. With x. plus a4
    // against y.abcdefghi, the names measure 10 and 11 and the extensions 8 and 9. With a
    // backslash and no dot, the whole name counts as base, and the separator is the 9 columns
    // before it.
    const Row rows[] = {
        {{a4, "abcdefghij"}, 10, 10, 0, 0},
        {{"abcdefghij", a4}, 10, 10, 0, 0},
        {{"x." + a4, "y.abcdefghi"}, 11, 1, 9, 0},
        {{a4 + ".c", "abcdefghi.c"}, 11, 9, 1, 0},
        {{a4 + "\\f", "abcdefghi\\f"}, 11, 11, 0, 9},
        {{"abc", a4 + "\\f", "abcdefghi\\f"}, 11, 11, 0, 9},
        // Invalid bytes take a column each.
        {{"\xFF\xFE.\xC0", "ab.c"}, 4, 2, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.names.back());
        // A fresh list per row, so no width carries over from another row.
        ZQTestFileList list;
        for (const std::string& name : row.names)
            AddTestItem(list, name);
        EXPECT_EQ(list.GetLongestName(), row.name);
        EXPECT_EQ(list.GetLongestBase(), row.base);
        EXPECT_EQ(list.GetLongestExtension(), row.extension);
        EXPECT_EQ(list.GetLongestSeparator(), row.separator);
    }
}

TEST_F(ZQFileListRead, EmptyRootHasNoParentEntry)
{
    ZQTempTree root;
    ZQScopedDrives rootDrive{{{'R', root.Root()}}};
    // A drive root has no .. entry, so an empty root yields zero items with the cursor at 0.
    ASSERT_TRUE(list.Read("R:\\"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_TRUE(list.IsRead());
}

TEST_F(ZQFileListRead, MissingFolderFailsWithPathNotFound)
{
    // The stale item shows that a failed Read still empties the list.
    AddTestItem(list, "stale");
    // The folder is missing, so Read returns false, records plat::ERROR_PATH_NOT_FOUND and is not
    // left busy.
    EXPECT_FALSE(list.Read("T:\\nowhere"));
    EXPECT_EQ(list.GetLastReadError(), plat::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.IsBusy());
}

TEST_F(ZQFileListRead, FailingPatternKeepsWhatWasRead)
{
    list.SetMask("*.c;*.h");
    // Only the search for the *.h piece fails, with access denied; the *.c piece runs normally.
    plat::InjectFault("FindFirstFile", plat::ERROR_ACCESS_DENIED, "*.h");
    const bool read = list.Read("T:\\sub");
    // Cleared right after the read, so the fault reaches no other call or test.
    plat::ClearFaults();
    EXPECT_FALSE(read);
    EXPECT_EQ(list.GetLastReadError(), plat::ERROR_ACCESS_DENIED);
    // Items from the *.c piece stay, together with .. and inner. b.h is absent, and Read still
    // returns false.
    EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"..", "a.c", "inner", "x.c"}));
    EXPECT_FALSE(list.IsBusy());
}

TEST_F(ZQFileListRead, HiddenEntriesFollowTheOption)
{
    // A name starting with a dot counts as hidden: the rows expect .secret to disappear when
    // ShowHiddenFile is off.
    tree.Add("sub/.secret");
    tree.Add("hid/");
    tree.Add("hid/in/");
    tree.Add("hid/in/f");
    // hid gets the hidden attribute, so .. inside hid\in stands for a hidden folder.
    ASSERT_TRUE(plat::SetFileAttributes("T:\\hid", plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_HIDDEN));
    struct Row {
        bool show;
        const char* folder;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {true, "T:\\sub", {"..", ".secret", "a.c", "b.h", "inner", "notes.txt", "x.c", "x.cpp"}},
        {false, "T:\\sub", {"..", "a.c", "b.h", "inner", "notes.txt", "x.c", "x.cpp"}},
        // ".." stands for a hidden folder here.
        {true, "T:\\hid\\in", {"..", "f"}},
        {false, "T:\\hid\\in", {"f"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        // Sets ShowHiddenFile to the row's value around this row's Read.
        ZQOptionScope<bool> option(ZQOptions::ShowHiddenFile, row.show);
        ASSERT_TRUE(list.Read(row.folder));
        EXPECT_EQ(SortedNames(list), row.names);
    }
}

TEST_F(ZQFileListRead, RereadKeepsTheCursorByNameThenIndexThenLast)
{
    // Sorted listing of T:\sub: .., inner, a.c, b.h, notes.txt, x.c, x.cpp
    struct Row {
        const char* cursorName;
        const char* removed;
        const char* expected;
    };
    const Row rows[] = {
        {"b.h", "a.c", "b.h"},           // same name, new index
        {"notes.txt", "notes.txt", "x.c"},  // gone: same index
        {"x.cpp", "x.cpp", "x.c"},       // gone at the end: last item
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursorName);
        // A new tree and drive S per row, so a removal in one row cannot shift the next row's
        // listing.
        ZQTempTree sub{{"inner/", "a.c", "b.h", "notes.txt", "x.c", "x.cpp"}};
        ZQScopedDrives drive{{{'S', sub.Root()}}};
        list.SetPath("S:\\");
        ASSERT_TRUE(list.Read("S:\\"));
        // AutoSort gives the sorted order listed above, which the index fallbacks depend on.
        list.AutoSort();
        ASSERT_TRUE(list.SetCursor(list.IndexOfName(row.cursorName)));
        // Everything is marked first, so the row can check that Reread leaves no mark.
        list.MarkAll(true);
        std::filesystem::remove(sub.Host(row.removed));
        // b.h moves from index 3 to 2 once a.c is gone, and is found by name. notes.txt at 4 is
        // gone, so index 4, now x.c, is kept. x.cpp at 6 is gone and 6 is past the six items left,
        // so the last one, x.c, is taken.
        ASSERT_TRUE(list.Reread());
        EXPECT_EQ(list.GetCursorName().GetText(), row.expected);
        EXPECT_EQ(list.GetMarkCount(), 0);
    }
}

TEST_F(ZQFileListRead, RereadOfAnEmptiedRootLeavesTheCursorAtZero)
{
    ZQTempTree root{{std::string("a"), std::string("b")}};
    ZQScopedDrives rootDrive{{{'R', root.Root()}}};
    ASSERT_TRUE(list.Read("R:\\"));
    // Cursor on b. Once both files are deleted the root has no .. either, so Reread yields no item
    // at all.
    ASSERT_TRUE(list.SetCursor(1));
    std::filesystem::remove(root.Host("a"));
    std::filesystem::remove(root.Host("b"));
    ASSERT_TRUE(list.Reread());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCursor(), 0);
    // With no items, the cursor name and cursor path are both empty strings.
    EXPECT_EQ(list.GetCursorName().GetText(), "");
    EXPECT_EQ(list.GetCursorPath().GetText(), "");
}

}  // namespace
