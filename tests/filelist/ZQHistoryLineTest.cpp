/*
 * Checks the folder history of a tab, where position 0 is the newest entry and going back moves
 * toward older ones. Add puts a folder at position 0 after dropping the entries newer than the
 * current one. The tests also cover moves that stop at the ends, clamped positions, cloning with
 * the cursor name, and an entry with no folder giving way to the first real folder.
 */
#include "filelist/ZQHistoryLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lists the folder texts from position 0 upward, so the newest entry comes first.
std::vector<std::string> Folders(const ZQHistoryLine& line)
{
    std::vector<std::string> folders;
    for (int i = 0; i < line.GetCount(); ++i)
        folders.push_back(line.ItemAt(i)->directory.GetText());
    return folders;
}

}  // namespace

TEST(ZQHistoryLineTest, AddingAfterGoingBackDropsTheNewerEntries)
{
    ZQHistoryLine line;
    for (const char* folder : {"C:\\1", "C:\\2", "C:\\3", "C:\\4"})
        line.Add(ZQPath(folder), "");
    ASSERT_TRUE(line.GoBack());
    ASSERT_TRUE(line.GoBack());
    EXPECT_EQ(line.GetCurrent()->directory.GetText(), "C:\\2");

    // From position 2 (C:\2), adding drops C:\4 and C:\3, which sat in front of it. C:\x then goes
    // to position 0 with the given cursor name.
    line.Add(ZQPath("C:\\x"), "name");

    EXPECT_EQ(Folders(line), (std::vector<std::string>{"C:\\x", "C:\\2", "C:\\1"}));
    EXPECT_EQ(line.GetPosition(), 0);
    EXPECT_EQ(line.GetCurrent()->cursorName, "name");
}

TEST(ZQHistoryLineTest, MovesStopAtTheEnds)
{
    ZQHistoryLine empty;
    EXPECT_FALSE(empty.GoBack());
    EXPECT_FALSE(empty.GoForward());
    EXPECT_FALSE(empty.SetPosition(0));
    EXPECT_EQ(empty.GetCurrent(), nullptr);
    empty.SetCursor("ignored");

    ZQHistoryLine line;
    line.Add(ZQPath("C:\\old"), "");
    line.Add(ZQPath("C:\\new"), "");
    EXPECT_FALSE(line.GoForward());
    EXPECT_TRUE(line.GoBack());
    EXPECT_FALSE(line.GoBack());
    // Out-of-range positions are clamped rather than refused: -3 becomes 0 and 9 becomes the last
    // index, 1.
    EXPECT_TRUE(line.SetPosition(-3));
    EXPECT_EQ(line.GetPosition(), 0);
    EXPECT_TRUE(line.SetPosition(9));
    EXPECT_EQ(line.GetPosition(), 1);

    line.SetCursor("kept");
    const std::unique_ptr<ZQHistoryLine> copy = line.Clone();
    EXPECT_EQ(Folders(*copy), Folders(line));
    EXPECT_EQ(copy->GetPosition(), 1);
    EXPECT_EQ(copy->GetCurrent()->cursorName, "kept");
}

TEST(ZQHistoryLineTest, AnEntryWithoutAFolderGivesWayToTheFirstFolder)
{
    ZQHistoryLine line;
    // An entry with an empty path is not kept once a real folder is added: the first folder
    // replaces it instead of going in front of it.
    line.Add(ZQPath(), "");
    line.Add(ZQPath("C:\\first"), "");
    EXPECT_EQ(Folders(line), std::vector<std::string>{"C:\\first"});
    line.Add(ZQPath("C:\\second"), "");
    EXPECT_EQ(Folders(line), (std::vector<std::string>{"C:\\second", "C:\\first"}));
}
