/*
 * Checks how paths in the program's drive-letter grammar travel through drag data and back:
 * ZQDragData::Make builds a QMimeData with plain text, a URI list and a GNOME copied-files list,
 * PathsFrom and HasFiles read those formats, also as other programs write them, and TargetPaths
 * picks what a list would drag. The fixture maps drive T onto a temporary tree holding a folder d,
 * so drive paths and host paths convert both ways. The drop-effect helpers are checked on their
 * own against rows of buttons and keys.
 */
#include "ui/ZQDragData.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQNTFS_Files.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/ZQDropEffect.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ZQDragDataTest : public ::testing::Test {
protected:
    // m_tree is declared before m_drives, so the tree and its root exist before drive T is mapped
    // onto it.
    ZQDragDataTest() : m_tree({"d/"}), m_drives({{'T', m_tree.Root()}}) { EnsureTestApplication(); }

    QByteArray Uri(const std::string& relative) const
    {
        return "file://" + QByteArray::fromStdString(m_tree.Host(relative)).toPercentEncoding("/");
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQDragDataTest, OffersTextUriListAndTheGnomeList)
{
    const auto data = ZQDragData::Make({"T:\\d\\a b.txt", "T:\\日本語.txt"});
    // Plain text joins the paths with CRLF and no final line end, the URI list ends every line
    // with CRLF, and the GNOME list opens with "copy" and separates with LF only, with no final
    // line end.
    EXPECT_EQ(data->data("text/plain").toStdString(), "T:\\d\\a b.txt\r\nT:\\日本語.txt");
    EXPECT_EQ(data->data("text/uri-list"), Uri("d/a b.txt") + "\r\n" + Uri("日本語.txt") + "\r\n");
    EXPECT_EQ(data->data(ZQDragData::kGnomeCopiedFiles), "copy\n" + Uri("d/a b.txt") + "\n" + Uri("日本語.txt"));
    // Other programs read the same files from the URI list.
    ASSERT_EQ(data->urls().size(), 2);
    // The second URL resolves back to the host file under the tree, not to the drive path.
    EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), m_tree.Host("日本語.txt"));
}

TEST_F(ZQDragDataTest, PathsComeBackInProgramGrammar)
{
    // ':' cannot stand in a program name and is carried as U+F03A; the
    // byte 0xFF of a name that is not UTF-8 as U+F0FF.
    const std::vector<std::string> paths = {
        "T:\\d\\a b.txt",
        "T:\\日本語 ﾌｧｲﾙ#1%.txt",
        "T:\\a\xEF\x80\xBA" "b",
        "T:\\bad\xEF\x83\xBF",
    };
    // The round trip must keep the space, the non-ASCII characters, '#', '%' and both private-use
    // code points unchanged.
    const auto data = ZQDragData::Make(paths);
    EXPECT_EQ(ZQDragData::PathsFrom(*data), paths);
    EXPECT_TRUE(ZQDragData::HasFiles(*data));
}

TEST_F(ZQDragDataTest, ReadsUriListsAndGnomeListsFromOtherPrograms)
{
    struct Row {
        const char* name;
        const char* format;
        QByteArray content;
        std::vector<std::string> expected;
    };
    // Each row is one format as written by another program: comment lines are skipped, a localhost
    // host is accepted, remote addresses are dropped, the GNOME list may open with "cut", and
    // relative or empty file addresses or bare paths yield nothing.
    const Row rows[] = {
        {"URI list with a comment", "text/uri-list", "# comment\r\n" + Uri("d/x.txt") + "\r\n", {"T:\\d\\x.txt"}},
        {"localhost", "text/uri-list", QByteArray("file://localhost") + m_tree.Host("y").c_str() + "\n", {"T:\\y"}},
        {"remote addresses are left out",
         "text/uri-list",
         "http://example.com/a\r\nfile://server/share/a\r\n" + Uri("z"),
         {"T:\\z"}},
        {"GNOME list of a cut", ZQDragData::kGnomeCopiedFiles, "cut\n" + Uri("d/x.txt") + "\n" + Uri("y"),
         {"T:\\d\\x.txt", "T:\\y"}},
        {"not absolute file addresses", "text/uri-list", "file:a.txt\r\nfile://\r\n/tmp/a\r\n", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        data.setData(row.format, row.content);
        // HasFiles goes by the format alone: the last row yields no paths yet still counts as
        // files.
        EXPECT_TRUE(ZQDragData::HasFiles(data));
        EXPECT_EQ(ZQDragData::PathsFrom(data), row.expected);
    }
    // Text alone is not a file drag, even when it reads as a drive path.
    QMimeData text;
    text.setText("T:\\a.txt");
    EXPECT_FALSE(ZQDragData::HasFiles(text));
    EXPECT_TRUE(ZQDragData::PathsFrom(text).empty());
}

TEST_F(ZQDragDataTest, TargetsAreTheMarkedItemsElseTheCursorItem)
{
    ZQNTFS_Files list;
    list.SetPath(ZQPath("T:\\d"));
    list.SetRealPath(ZQPath("T:\\d"));
    // The list holds ".." followed by four items, so indices 1 to 4 are a, b, c and d.
    for (const char* name : {"..", "a", "b", "c", "d"}) {
        auto item = list.NewItem();
        item->SetName(name);
        list.AddItem(std::move(item));
    }
    list.SetCursor(0);
    // The cursor on ".." gives no targets.
    EXPECT_TRUE(ZQDragData::TargetPaths(list).empty());
    list.SetCursor(2);
    EXPECT_EQ(ZQDragData::TargetPaths(list), std::vector<std::string>{"T:\\d\\b"});
    list.MarkItem(*list.ItemAt(1));
    list.MarkItem(*list.ItemAt(3));
    list.MarkItem(*list.ItemAt(4));
    // Item 3 ("c") is marked but write-locked, so of the three marks only a and d are dragged.
    list.ItemAt(3)->AddFlags(ZQFileItem::kWriteLocked);
    EXPECT_EQ(ZQDragData::TargetPaths(list), (std::vector<std::string>{"T:\\d\\a", "T:\\d\\d"}));
}

TEST(ZQDropEffectTest, EffectFromButtonsAndKeys)
{
    struct Row {
        plat::DWORD defaultEffect;
        bool left, right, ctrl, shift;
        plat::DWORD expected;
    };
    // Each row gives the default effect, the left and right buttons, the Ctrl and Shift keys, and
    // the effect expected; the trace prints the five inputs run together.
    const Row rows[] = {
        {2, false, false, true, true, 2}, {1, false, false, false, true, 1}, {2, true, false, false, false, 2},
        {1, true, false, false, false, 1}, {2, true, false, true, false, 1}, {1, true, false, false, true, 2},
        {1, true, false, true, true, 4},  {1, false, true, false, false, 1}, {2, false, true, true, true, 4},
        {0, false, true, true, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.defaultEffect << row.left << row.right << row.ctrl << row.shift);
        EXPECT_EQ(DropEffectFromKeys(row.defaultEffect, row.left, row.right, row.ctrl, row.shift), row.expected);
    }
    EXPECT_EQ(KeyStateFromQt(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier),
              MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
    // Each of the three single effects survives a round trip through a Qt drop action.
    for (const plat::DWORD effect : {1u, 2u, 4u})
        EXPECT_EQ(EffectFromDropAction(DropActionFromEffect(effect)), effect);
    // The value 3, which is none of the three single effects, maps to no Qt action.
    EXPECT_EQ(DropActionFromEffect(3), Qt::IgnoreAction);
}

}  // namespace
