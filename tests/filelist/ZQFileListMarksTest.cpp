/*
 * Tests ZQFileList marking, target iteration, incremental search, cursor moves and copying between
 * lists. Items come from AddTestItem, and ExpectConsistent checks that the list's counters still
 * match its items after a change. The fixture's listing fixes the indexes the tests rely on: 0
 * "..", 1 and 2 folders, 3 to 7 files, with 6 write-locked and 7 read-locked. Marking never takes
 * ".." or a write-locked item, and search never stops on ".." or on the cursor's own item.
 */
#include "filelist/ZQFileList.h"

#include "options/ZQOptions.h"
#include "tests/filelist/ZQTestFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A subfolder's listing: "..", two folders, five files.
class ZQFileListMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddTestItem(list, "..", kDir);
        AddTestItem(list, "docs", kDir);
        AddTestItem(list, "src", kDir);
        AddTestItem(list, "ABC.TXT", 0, 100);
        AddTestItem(list, "abd.txt", 0, 200);
        AddTestItem(list, "x.cpp", 0, 300);
        // Flags added straight to an item bypass the list's counters, so RecountReadLocks brings
        // the read-lock count back in line.
        AddTestItem(list, "locked.c", 0, 400).AddFlags(ZQFileItem::kWriteLocked);
        AddTestItem(list, "read.c", 0, 500).AddFlags(ZQFileItem::kReadLocked);
        list.RecountReadLocks();
    }

    // Walks FirstTarget and NextTarget until the index reaches GetCount, collecting the items a
    // command would act on.
    std::vector<int> Targets() const
    {
        std::vector<int> targets;
        for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i))
            targets.push_back(i);
        return targets;
    }

    ZQTestFileList list;
};

TEST_F(ZQFileListMarks, CountersFollowEveryWayOfMarking)
{
    // Marks indexes 3, 4, 5 and 7, so the marked size is 100 + 200 + 300 + 500 = 1100.
    EXPECT_EQ(list.MarkAll(false), 4);  // not the folders, not the locked file
    EXPECT_EQ(list.GetMarkedSize(), 1100u);
    EXPECT_EQ(list.GetReadLockCount(), 2);
    ExpectConsistent(list);

    // With true, folders take part: the four files lose their marks and docs and src gain them.
    EXPECT_EQ(list.InvertMarks(true), 2);  // docs and src; ".." stays
    ExpectConsistent(list);
    EXPECT_TRUE(list.ToggleMarkIndex(3));
    EXPECT_FALSE(list.ToggleMarkIndex(6));  // write-locked
    EXPECT_FALSE(list.ToggleMarkIndex(0));  // ".."
    // An index past the end is refused with false.
    EXPECT_FALSE(list.ToggleMarkIndex(99));
    // UnmarkIndex reports whether it removed a mark, so a second call on the same item returns
    // false.
    EXPECT_TRUE(list.UnmarkIndex(3));
    EXPECT_FALSE(list.UnmarkIndex(3));
    EXPECT_FALSE(list.MarkItem(*list.ItemAt(7)));
    EXPECT_TRUE(list.MarkItem(*list.ItemAt(7)));
    ExpectConsistent(list);

    list.ClearMarks();
    EXPECT_EQ(list.GetMarkCount(), 0);
    EXPECT_EQ(list.GetMarkedSize(), 0u);
    ExpectConsistent(list);
}

TEST_F(ZQFileListMarks, MarkByWildcardMatchesTheStartOfNames)
{
    struct Row {
        const char* pattern;
        int marks;
    };
    // Five thousand stars must still mark every markable name.
    const std::string stars(5000, '*');
    const Row rows[] = {
        {"ab", 2},
        {"*.c", 2},  // x.cpp and read.c; locked.c stays unmarked
        {"??C", 4},  // docs, src, ABC.TXT, x.cpp
        {"*", 6},
        {"", 6},
        // Typed text that means something in regular expressions is plain text.
        {"[", 0},      {"(((", 0},  {"a+b", 0}, {"\\", 0}, {"*?*?*?*?*?*?*?*?*?*?*?*?z", 0},
        {stars.c_str(), 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        list.ClearMarks();
        // MarkByWildcard returns true even when nothing matches.
        EXPECT_TRUE(list.MarkByWildcard(row.pattern));
        EXPECT_EQ(list.GetMarkCount(), row.marks);
        ExpectConsistent(list);
    }
}

TEST_F(ZQFileListMarks, TargetsAreTheMarksOrTheCursorItem)
{
    list.SetCursor(0);
    EXPECT_TRUE(Targets().empty());  // the cursor on ".." has no target
    list.SetCursor(4);
    EXPECT_EQ(Targets(), std::vector<int>{4});
    list.SetItemMark(*list.ItemAt(5), true);
    list.SetItemMark(*list.ItemAt(2), true);
    // Once anything is marked, the marks are the targets in index order and the cursor item is not
    // added.
    EXPECT_EQ(Targets(), (std::vector<int>{2, 5}));

    ZQTestFileList empty;
    // On an empty list FirstTarget equals GetCount, so the loop in Targets never runs; NextTarget
    // from a negative index also gives 0.
    EXPECT_EQ(empty.FirstTarget(), 0);
    EXPECT_EQ(empty.NextTarget(-7), 0);
}

TEST_F(ZQFileListMarks, IncrementalSearch)
{
    struct Row {
        int cursor;
        bool forward;
        const char* text;
        bool found;
        int result;
    };
    // Forward search starts after the cursor and backward before it, neither wraps, and a miss
    // leaves the cursor where it was; "*.c" works as a wildcard prefix here too.
    const Row rows[] = {
        {0, true, "ab", true, 3},       // case ignored, prefix
        {3, true, "ab", true, 4},       // never the cursor itself
        {0, true, "*.c", true, 5},      // *.c finds x.cpp
        {7, true, "a", false, 7},       // from the last item
        {1, false, "..", false, 1},     // ".." is never examined
        {7, false, "d", true, 1},
        {4, false, "ABC", true, 3},
        {2, true, "(", false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + (row.forward ? " forward" : " backward"));
        ASSERT_TRUE(list.SetCursor(row.cursor));
        EXPECT_EQ(row.forward ? list.SearchForward(row.text) : list.SearchBackward(row.text), row.found);
        EXPECT_EQ(list.GetCursor(), row.result);
    }
}

// The program holds a host name's ":" (and the other characters a path
// cannot carry) as U+F000 plus the character and shows it as the
// character: what the user types for it finds it.
std::string Mapped(char c)
{
    // Encodes U+F000 plus the byte as three UTF-8 bytes: ':' is 0x3A, so code 0xF03A becomes 0xEF
    // 0x80 0xBA.
    const unsigned code = 0xF000u + static_cast<unsigned char>(c);
    return std::string{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (code & 0x3F))};
}

TEST(ZQFileListSearch, ATypedCharacterFindsTheMappedOneShownForIt)
{
    const auto mapped = Mapped;
    // Each character gets a fresh list whose item 1 holds its mapped form.
    for (const char c : std::string("\\:*?\"<>|")) {
        SCOPED_TRACE(std::string("typed ") + c);
        ZQTestFileList list;
        AddTestItem(list, "n_x.txt");
        AddTestItem(list, "n" + mapped(c) + "x.txt");
        AddTestItem(list, "zzz");
        ASSERT_TRUE(list.SetCursor(0));
        // Typed as the plain character, "n:x" still reaches item 1.
        EXPECT_TRUE(list.SearchForward(std::string("n") + c + "x"));
        EXPECT_EQ(list.GetCursor(), 1);
        // The name as the program holds it still matches.
        ASSERT_TRUE(list.SetCursor(2));
        EXPECT_TRUE(list.SearchBackward("n" + mapped(c)));
        EXPECT_EQ(list.GetCursor(), 1);
    }
    ZQTestFileList list;
    AddTestItem(list, "c_c.txt");
    AddTestItem(list, "c" + mapped(':') + "c.txt");
    AddTestItem(list, "d" + mapped(':') + "d.txt");
    ASSERT_TRUE(list.SetCursor(2));
    // Searching backward from item 2 passes over the "d" name and stops at item 1.
    EXPECT_TRUE(list.SearchBackward("c:"));
    EXPECT_EQ(list.GetCursor(), 1);
    ASSERT_TRUE(list.SetCursor(0));
    // ';' is not one of the mapped characters, so it does not stand for the mapped ':'.
    EXPECT_FALSE(list.SearchForward("c;"));
    EXPECT_EQ(list.GetCursor(), 0);
}

// Marking by wildcard takes a name as it is held or as it is shown, as the
// incremental search does.
TEST(ZQFileListMarkByWildcard, ATypedCharacterMarksTheMappedOneShownForIt)
{
    ZQTestFileList list;
    AddTestItem(list, "c_c.txt");
    AddTestItem(list, "c" + Mapped(':') + "c.txt");
    AddTestItem(list, "d" + Mapped(':') + "d.txt");
    AddTestItem(list, "w" + Mapped('?') + Mapped('*') + ".log");
    // A typed ':' matches only the mapped ':' and not '_', so "?:*" marks both colon names but not
    // c_c.txt; "w?*.log" marks the name holding mapped '?' and '*'; ';' matches nothing.
    const struct {
        std::string pattern;
        std::vector<std::string> marked;
    } rows[] = {
        {"c:*", {"c" + Mapped(':') + "c.txt"}},
        {"c:c.txt", {"c" + Mapped(':') + "c.txt"}},
        {"c" + Mapped(':') + "*", {"c" + Mapped(':') + "c.txt"}},
        {"?:*", {"c" + Mapped(':') + "c.txt", "d" + Mapped(':') + "d.txt"}},
        {"w?*.log", {"w" + Mapped('?') + Mapped('*') + ".log"}},
        {"c;*", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        list.ClearMarks();
        EXPECT_TRUE(list.MarkByWildcard(row.pattern));
        std::vector<std::string> marked;
        // Marked names are collected in list order, which the expected vectors follow.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.ItemAt(i)->IsMarked())
                marked.emplace_back(list.ItemAt(i)->GetNameText());
        EXPECT_EQ(marked, row.marked);
        ExpectConsistent(list);
    }
}

TEST(ZQFileListSearch, RootListingsSearchTheirFirstItem)
{
    // With no ".." entry, item 0 is an ordinary name a search can land on; an empty list finds
    // nothing.
    ZQTestFileList list;
    AddTestItem(list, "alpha");
    AddTestItem(list, "beta");
    ASSERT_TRUE(list.SetCursor(1));
    EXPECT_TRUE(list.SearchBackward("al"));
    EXPECT_EQ(list.GetCursor(), 0);
    ZQTestFileList empty;
    EXPECT_FALSE(empty.SearchForward("a"));
}

TEST_F(ZQFileListMarks, CursorMovesStayInTheListing)
{
    struct Row {
        bool loop;
        int start;
        const char* move;
        int result;
    };
    // With CursorLoop on, up from 0 and down from 7 wrap; off, they stop; back and forward clamp
    // at the ends even for the largest int, and a negative count moves the other way, so back
    // -2147483647 from 5 ends at 7.
    const Row rows[] = {
        {true, 0, "up", 7},       {false, 0, "up", 0},       {true, 7, "down", 0},
        {false, 7, "down", 7},    {false, 3, "down", 4},     {false, 2, "back 5", 0},
        {false, 2, "forward 3", 5}, {false, 2, "forward 2147483647", 7}, {false, 5, "back -2147483647", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.move);
        // The option scope sets CursorLoop for this row only.
        ZQOptionScope<bool> loop(ZQOptions::CursorLoop, row.loop);
        ASSERT_TRUE(list.SetCursor(row.start));
        const std::string move = row.move;
        if (move == "up")
            list.CursorUp();
        else if (move == "down")
            list.CursorDown();
        else if (move.starts_with("back"))
            list.CursorBack(std::stoi(move.substr(5)));
        else
            list.CursorForward(std::stoi(move.substr(8)));
        EXPECT_EQ(list.GetCursor(), row.result);
    }
    // A refused index returns false and leaves the cursor at 0, not at the 7 the last row left.
    EXPECT_FALSE(list.SetCursor(8));
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_FALSE(list.SetCursor(-1));
}

TEST_F(ZQFileListMarks, CopyMarksIntoANamesakeList)
{
    list.SetItemMark(*list.FindItem("x.cpp"), true);
    // abd.txt stays unmarked but carries two flags, to show which of them cross to the target.
    list.FindItem("abd.txt")->AddFlags(ZQFileItem::kWriteChanged | ZQFileItem::kReadLocked);
    ZQTestFileList target;
    AddTestItem(target, "abd.txt", 0, 7);
    AddTestItem(target, "x.cpp", 0, 9);
    AddTestItem(target, "other", 0, 1);
    // Items are matched by name: target x.cpp is marked, abd.txt gets kWriteChanged but not
    // kReadLocked, "other" has no namesake, and the marked size is target x.cpp's own 9, not the
    // source's 300.
    EXPECT_TRUE(list.CopyMarksInto(target));
    EXPECT_TRUE(target.FindItem("x.cpp")->IsMarked());
    EXPECT_EQ(target.FindItem("abd.txt")->GetFlags(), ZQFileItem::kWriteChanged);
    EXPECT_EQ(target.GetMarkedSize(), 9u);
    ExpectConsistent(target);
}

TEST_F(ZQFileListMarks, CopyFromTakesItemsAndCountersButNoThreads)
{
    list.SetItemMark(*list.FindItem("x.cpp"), true);
    list.SetPath("T:\\logical");
    list.SetRealPath("T:\\real");
    list.SetMask("*.c");
    list.SetLockMode(ZQFileList::kLockRead | ZQFileList::kLockChange);
    list.SetCursor(4);
    // The original is watching, so the copy can be seen not to start a watch of its own.
    list.StartWatch();
    ZQTestFileList copy;
    copy.CopyFrom(list);
    EXPECT_EQ(ItemNames(copy), ItemNames(list));
    EXPECT_EQ(copy.GetPath().GetText(), "T:\\logical");
    EXPECT_EQ(copy.GetRealPath().GetText(), "T:\\real");
    EXPECT_EQ(copy.GetMask(), "*.c");
    // kLockRead | kLockChange compares equal to 3.
    EXPECT_EQ(copy.GetLockMode(), 3u);
    EXPECT_EQ(copy.GetCursor(), 4);
    EXPECT_FALSE(copy.IsWatching());
    ExpectConsistent(copy);
    // The items are copies: marking one leaves the original alone.
    copy.SetItemMark(*copy.FindItem("abd.txt"), true);
    EXPECT_FALSE(list.FindItem("abd.txt")->IsMarked());
    // The original's watch is stopped before the test ends.
    list.StopWatch(true);
}

}  // namespace
