/*
 * Tests ZQHistoryDir: for each of two panes it keeps tab lines of visited folders, newest first
 * with cursor names and a position, plus a destination stream, all saved to history_dir.xml in the
 * fixture's settings folder. Round trips through a fresh object must keep tabs, active indexes,
 * positions and hostile text. Hand-written files check the limits: cutting at 120, reading tabs by
 * number, converting host paths, filling empty panes and setting aside an unreadable file. The
 * last test runs two objects on one file, where Save merges each other's new folders and
 * destinations and leaves an unchanged file as it is.
 */
#include "filelist/ZQHistoryDir.h"

#include "korvel/Component.h"
#include "tests/filelist/ZQSettingsFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQHistoryDirTest : public ZQSettingsFolderTest {
protected:
    // Clears the refusal flag after every test so one that sets it cannot break later ones.
    void TearDown() override { korvel::SetCreationRefused(false); }

    /// The folders of a line, newest first.
    std::vector<std::string> Folders(int pane, int tab) const
    {
        std::vector<std::string> folders;
        // The line is null for a missing pane or tab, and the loop guard then yields an empty
        // vector.
        const ZQHistoryDir::LinePtr line = history.GetLine(pane, tab);
        for (int i = 0; line && i < line->GetCount(); ++i)
            folders.push_back(line->ItemAt(i)->directory.GetText());
        return folders;
    }

    // Folders are added in the given order and the line lists newest first, so the last one given
    // ends at index 0. Each item gets the cursor name "csr of " plus its folder.
    ZQHistoryDir::LinePtr NewLine(std::initializer_list<const char*> oldestFirst)
    {
        ZQHistoryDir::LinePtr line(new ZQHistoryLine);
        for (const char* folder : oldestFirst)
            line->Add(ZQPath(folder), std::string("csr of ") + folder);
        return line;
    }

    ZQHistoryDir history;
};

}  // namespace

TEST_F(ZQHistoryDirTest, TabsDestinationsAndHostileNamesSurviveARoundTrip)
{
    // Mixes quotes, markup characters, brackets, slashes and raw UTF-8 bytes, so Save must escape
    // all of it and Load undo it.
    const std::string odd = "T:\\a \"quoted\" <&> ]/[@x=\"1\"] \xEF\x80\xA2";
    history.AppendLine(0, NewLine({"T:\\one", "T:\\two", "T:\\three"}));
    history.AppendLine(0, NewLine({"T:\\日本語"}));
    history.AppendLine(1, NewLine({"T:\\x", odd.c_str()}));
    // One step back on the three-folder line: position 1, current folder T:\two.
    history.GetLine(0, 0)->GoBack();
    history.SetActiveIndex(0, 1);
    history.SetActiveIndex(1, 0);
    history.GetStream().AddFront(ZQPath("T:\\dest1"), "");
    // AddFront puts odd ahead of dest1, so it loads as item 0.
    history.GetStream().AddFront(ZQPath(odd), "c \"d\"");
    ASSERT_TRUE(history.Save());

    ZQHistoryDir loaded;
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.GetLineCount(0), 2);
    ASSERT_EQ(loaded.GetLineCount(1), 1);
    EXPECT_EQ(loaded.GetActiveIndex(0), 1);
    EXPECT_EQ(loaded.GetLinePosition(0, 0), 1);
    EXPECT_EQ(loaded.GetLine(0, 0)->GetCurrent()->directory.GetText(), "T:\\two");
    EXPECT_EQ(loaded.GetLine(0, 0)->GetCurrent()->cursorName, "csr of T:\\two");
    EXPECT_EQ(loaded.GetLine(0, 1)->ItemAt(0)->directory.GetText(), "T:\\日本語");
    EXPECT_EQ(loaded.GetLine(1, 0)->ItemAt(0)->directory.GetText(), odd);
    EXPECT_EQ(loaded.GetLine(1, 0)->ItemAt(0)->cursorName, "csr of " + odd);
    ASSERT_EQ(loaded.GetStream().GetCount(), 2);
    EXPECT_EQ(loaded.GetStream().ItemAt(0)->directory.GetText(), odd);
    EXPECT_EQ(loaded.GetStream().ItemAt(0)->cursorName, "c \"d\"");
    EXPECT_EQ(loaded.GetStream().ItemAt(1)->directory.GetText(), "T:\\dest1");
    // ItemAt past the end returns null.
    EXPECT_EQ(loaded.GetStream().ItemAt(2), nullptr);
}

TEST_F(ZQHistoryDirTest, LinesAndDestinationsAreCutAt120)
{
    ZQHistoryDir::LinePtr line(new ZQHistoryLine);
    // 200 folders, newest d199, with a position of 150 beyond the 120 that are kept.
    for (int i = 0; i < 200; ++i)
        line->Add(ZQPath("T:\\d" + std::to_string(i)), "");
    ASSERT_TRUE(line->SetPosition(150));
    history.AppendLine(0, line);
    for (int i = 0; i < 130; ++i)
        history.GetStream().AddFront(ZQPath("T:\\s" + std::to_string(i)), "");
    ASSERT_TRUE(history.Save());
    // The saved index is 120, one past the last kept item, and Load then clamps it to 119.
    EXPECT_NE(Read("history_dir.xml").find("<tab no=\"0\" index=\"120\">"), std::string::npos);

    ZQHistoryDir loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetLine(0, 0)->GetCount(), 120);
    EXPECT_EQ(loaded.GetLinePosition(0, 0), 119) << "the position is kept inside the line";
    // The cut keeps the newest: the line runs from d199 down to d80, and the stream from s129 down
    // to s10.
    EXPECT_EQ(loaded.GetLine(0, 0)->ItemAt(0)->directory.GetText(), "T:\\d199");
    EXPECT_EQ(loaded.GetStream().GetCount(), 120);
    EXPECT_EQ(loaded.GetStream().ItemAt(0)->directory.GetText(), "T:\\s129");
}

TEST_F(ZQHistoryDirTest, ReadsTabsByNumberUntilOneIsMissing)
{
    // Pane 1 comes before pane 0 and its tabs are out of order. Tab 0 has index 7 and a non-item
    // child, and pane 0 has tab 2 with no tab 1 and active 3.
    Write("history_dir.xml",
          "<history>"
          "<pane no=\"1\" active=\"1\"><tab no=\"1\" index=\"0\"><item dir=\"T:\\b\"/></tab>"
          "<tab no=\"0\" index=\"7\"><item dir=\"T:\\a\" csr=\"x\"/><other dir=\"T:\\old\"/></tab></pane>"
          "<pane no=\"0\" active=\"3\"><tab no=\"0\"><item dir=\"T:\\p\"/></tab><tab no=\"2\"><item dir=\"T:\\q\"/></tab></pane>"
          "<dest><item dir=\"T:\\d\" csr=\"\"/></dest>"
          "</history>");
    ASSERT_TRUE(history.Load());
    // Pane 1: out of document order, read by number.
    ASSERT_EQ(history.GetLineCount(1), 2);
    // Any child element of a tab is read as an item, so the other element follows T:\a.
    EXPECT_EQ(Folders(1, 0), (std::vector<std::string>{"T:\\a", "T:\\old"})) << "every child is an item";
    // Index 7 clamps to 1, the last of two entries.
    EXPECT_EQ(history.GetLinePosition(1, 0), 1) << "clamped to the line";
    EXPECT_EQ(Folders(1, 1), std::vector<std::string>{"T:\\b"});
    EXPECT_EQ(history.GetActiveIndex(1), 1);
    // Pane 0: tab 2 without tab 1 is not read.
    EXPECT_EQ(history.GetLineCount(0), 1);
    EXPECT_EQ(history.GetActiveIndex(0), 3) << "as written; the folder factory checks it";
    EXPECT_EQ(history.GetStream().GetCount(), 1);
}

// A jump to a folder typed as a host path recorded it as typed.
TEST_F(ZQHistoryDirTest, HostPathsInTheFileAreReadInTheProgramsForm)
{
    // Folders written as host-side tree paths load in drive form. The trailing slash of the
    // destination becomes a trailing backslash.
    Write("history_dir.xml", "<history><pane no=\"0\" active=\"0\"><tab no=\"0\" index=\"0\"><item dir=\"" +
                                 tree.Host("left") + "\" csr=\"a\"/><item dir=\"T:\\b\"/></tab></pane>"
                                 "<dest><item dir=\"" + tree.Host("d") + "/\" csr=\"\"/></dest></history>");
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(Folders(0, 0), (std::vector<std::string>{"T:\\left", "T:\\b"}));
    ASSERT_EQ(history.GetStream().GetCount(), 1);
    EXPECT_EQ(history.GetStream().ItemAt(0)->directory.GetText(), "T:\\d\\");
}

TEST_F(ZQHistoryDirTest, PanesWithoutTabsAndMissingFilesGetOneEmptyLine)
{
    // With no file, Load succeeds and each pane gets one line holding a single empty folder, with
    // active tab 0.
    ASSERT_TRUE(history.Load()) << "no file";
    for (int pane = 0; pane < 2; ++pane) {
        ASSERT_EQ(history.GetLineCount(pane), 1);
        EXPECT_EQ(Folders(pane, 0), std::vector<std::string>{""});
        EXPECT_EQ(history.GetActiveIndex(pane), 0);
    }

    // A pane with no tabs gets one empty line and its active 4 becomes 0; the absent pane 1 gets
    // one line too.
    Write("history_dir.xml", "<history><pane no=\"0\" active=\"4\"/></history>");
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.GetLineCount(0), 1);
    EXPECT_EQ(history.GetActiveIndex(0), 0);
    EXPECT_EQ(history.GetLineCount(1), 1);
}

TEST_F(ZQHistoryDirTest, AnUnreadableFileLeavesNoLinesAndIsKeptAside)
{
    Write("history_dir.xml", "<history><pane no=\"0\"");
    history.AppendLine(0, NewLine({"T:\\x"}));
    // A truncated file makes Load fail and drops the line appended before it, leaving both panes
    // with no lines, not the empty default.
    EXPECT_FALSE(history.Load());
    EXPECT_EQ(history.GetLineCount(0), 0);
    EXPECT_EQ(history.GetLineCount(1), 0);
    history.AppendLine(0, NewLine({"T:\\y"}));
    ASSERT_TRUE(history.Save());
    // After the failed load, Save leaves the unreadable text unchanged in the .bak file.
    EXPECT_EQ(Read("history_dir.xml.bak"), "<history><pane no=\"0\"");

    // With creation refused, Load and Save both return false; TearDown resets the flag.
    korvel::SetCreationRefused(true);
    EXPECT_FALSE(history.Load());
    EXPECT_FALSE(history.Save());
}

TEST_F(ZQHistoryDirTest, CursorsAndNeighbours)
{
    history.AppendLine(0, NewLine({"T:\\1", "T:\\2", "T:\\3"}));
    // Newest first, position 0 is T:\3: back is T:\2, and there is no forward.
    EXPECT_EQ(history.GetBackDir(0, 0).GetText(), "T:\\2");
    EXPECT_EQ(history.GetForwardDir(0, 0).GetText(), "");
    history.GetLine(0, 0)->GoBack();
    history.GetLine(0, 0)->GoBack();
    // Two GoBack calls reach T:\1, the oldest, so only forward remains.
    EXPECT_EQ(history.GetBackDir(0, 0).GetText(), "");
    EXPECT_EQ(history.GetForwardDir(0, 0).GetText(), "T:\\2");
    // Tab 5 does not exist, so the path is empty; pane 1 has no line, so the position is -1.
    EXPECT_EQ(history.GetBackDir(0, 5).GetText(), "");
    EXPECT_EQ(history.GetLinePosition(1, 0), -1);

    // The newest entry's folder (any case, a trailing backslash) only
    // takes the cursor name; another folder is added.
    EXPECT_TRUE(history.SetLineCursor(0, 0, ZQPath("t:\\3\\"), "file.txt"));
    EXPECT_EQ(history.GetLine(0, 0)->ItemAt(0)->cursorName, "file.txt");
    EXPECT_EQ(history.GetLine(0, 0)->GetCount(), 3);
    EXPECT_TRUE(history.SetLineCursor(0, 0, ZQPath("T:\\4"), "n"));
    // Standing on T:\1, the newer entries T:\3 and T:\2 are dropped before T:\4 goes in front.
    EXPECT_EQ(Folders(0, 0), (std::vector<std::string>{"T:\\4", "T:\\1"})) << "added where the line stood";
    // Pane 1 has no line to set, so the call returns false.
    EXPECT_FALSE(history.SetLineCursor(1, 0, ZQPath("T:\\4"), "n"));
}

// Two file managers on one settings folder: the one that ends last keeps
// the folders the other went to, as trays keep each other's lines. A tab
// line it left as it was (its cursor may have moved) takes the other's;
// the destinations both added are kept, its own first.
TEST_F(ZQHistoryDirTest, TwoProgramsOnOneFolderKeepEachOthersNewFolders)
{
    // Both objects load one file. first adds a1 and destination x1; history only moves its tab 0
    // cursor, then adds b2 to tab 1 and destination x2.
    Write("history_dir.xml",
          "<history>"
          "<pane no=\"0\" active=\"0\"><tab no=\"0\" index=\"0\"><item dir=\"T:\\a\" csr=\"\"/></tab>"
          "<tab no=\"1\" index=\"0\"><item dir=\"T:\\b\" csr=\"\"/></tab></pane>"
          "<pane no=\"1\" active=\"0\"><tab no=\"0\" index=\"0\"><item dir=\"T:\\c\" csr=\"\"/></tab></pane>"
          "<dest><item dir=\"T:\\d\" csr=\"\"/></dest>"
          "</history>");
    ZQHistoryDir first;
    ASSERT_TRUE(first.Load());
    ASSERT_TRUE(history.Load());
    first.GetLine(0, 0)->Add(ZQPath("T:\\a1"), "");
    first.GetStream().AddFront(ZQPath("T:\\x1"), "");
    history.GetLine(0, 0)->SetCursor("moved");
    history.GetLine(0, 1)->Add(ZQPath("T:\\b2"), "");
    history.GetStream().AddFront(ZQPath("T:\\x2"), "");
    // first saves before history, so history's Save meets a file that already holds first's
    // changes.
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(history.Save());

    // After its Save, history's own tab 0 in memory holds first's a1.
    EXPECT_EQ(Folders(0, 0), (std::vector<std::string>{"T:\\a1", "T:\\a"})) << "the tab sees the other's folders";
    ZQHistoryDir loaded;
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.GetLineCount(0), 2);
    EXPECT_EQ(loaded.GetLine(0, 0)->ItemAt(0)->directory.GetText(), "T:\\a1");
    EXPECT_EQ(loaded.GetLine(0, 1)->ItemAt(0)->directory.GetText(), "T:\\b2");
    EXPECT_EQ(loaded.GetLine(1, 0)->ItemAt(0)->directory.GetText(), "T:\\c");
    std::vector<std::string> destinations;
    for (int i = 0; i < loaded.GetStream().GetCount(); ++i)
        destinations.push_back(loaded.GetStream().ItemAt(i)->directory.GetText());
    // history's destination comes first, then first's, then the one both loaded.
    EXPECT_EQ(destinations, (std::vector<std::string>{"T:\\x2", "T:\\x1", "T:\\d"}));

    // Saved again with nothing new anywhere, the file stays as it is.
    const std::string saved = Read("history_dir.xml");
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(history.Save());
    // A second round of saves with no changes leaves the file byte-for-byte the same.
    EXPECT_EQ(Read("history_dir.xml"), saved);
}
