/*
 * Checks how drop and paste data is turned back into drive-letter paths. ZQDragData reads either
 * this program's COleDataSourceFile or another program's URI or GNOME list, maps host paths under
 * the temporary tree onto T:, and picks the preferred effect. The last test checks the
 * ZQDropEffect conversions between mouse buttons, modifier keys, effect numbers and Qt drop
 * actions. Uri builds percent-encoded file addresses for paths relative to the tree root, which T:
 * is mapped onto.
 */
#include "ui/shell/ZQDragData.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQNTFS_Files.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/shell/COleDataSourceFile.h"
#include "ui/shell/ZQDropEffect.h"

#include <gtest/gtest.h>

namespace {

class ZQDragDataTest : public ::testing::Test {
protected:
    ZQDragDataTest() : m_tree({"d/"}), m_drives({{'T', m_tree.Root()}}) { EnsureTestApplication(); }

    QByteArray Uri(const std::string& relative) const
    {
        return "file://" + QByteArray::fromStdString(m_tree.Host(relative)).toPercentEncoding("/");
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

// Names with spaces, '#', '%', half-width kana and the private-use characters all come back
// unchanged after passing through addresses.
TEST_F(ZQDragDataTest, PathsComeBackInProgramGrammar)
{
    // ':' cannot stand in a program name and is carried as U+F03A; the
    // byte 0xFF of a name that is not UTF-8 as U+F0FF.
    const std::vector<std::string> names = {"a b.txt", "日本語 ﾌｧｲﾙ#1%.txt", "a\xEF\x80\xBA" "b", "bad\xEF\x83\xBF"};
    auto list = std::make_unique<ZQNTFS_Files>();
    list->SetPath(ZQPath("T:\\d"));
    list->SetRealPath(ZQPath("T:\\d"));
    for (const std::string& name : names) {
        auto item = list->NewItem();
        item->SetName(name);
        list->AddItem(std::move(item));
    }
    list->MarkAll(true);
    COleDataSourceFile data;
    data.SetDropEffect(ZQFileOperator::kDropEffectCopy);
    data.SetFileOperator(std::move(list));
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back("T:\\d\\" + name);
    EXPECT_TRUE(ZQDragData::HasFiles(data));
    EXPECT_EQ(ZQDragData::PathsFrom(data), expected);
}

TEST_F(ZQDragDataTest, ReadsUriListsAndGnomeListsFromOtherPrograms)
{
    struct Row {
        const char* name;
        const char* format;
        QByteArray content;
        std::vector<std::string> expected;
        plat::DWORD effect;
    };
    const Row rows[] = {
        {"URI list with a comment", "text/uri-list", "# comment\r\n" + Uri("d/x.txt") + "\r\n", {"T:\\d\\x.txt"}, 1},
        {"localhost", "text/uri-list", QByteArray("file://localhost") + m_tree.Host("y").c_str() + "\n", {"T:\\y"}, 1},
        {"remote addresses are left out",
         "text/uri-list",
         "http://example.com/a\r\nfile://server/share/a\r\n" + Uri("z"),
         {"T:\\z"},
         1},
        {"GNOME list of a cut", COleDataSourceFile::kGnomeCopiedFiles, "cut\n" + Uri("d/x.txt") + "\n" + Uri("y"),
         {"T:\\d\\x.txt", "T:\\y"},
         2},
        {"GNOME list of a copy", COleDataSourceFile::kGnomeCopiedFiles, "copy\n" + Uri("y") + "\n", {"T:\\y"}, 1},
        {"not absolute file addresses", "text/uri-list", "file:a.txt\r\nfile://\r\n/tmp/a\r\n", {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        data.setData(row.format, row.content);
        // HasFiles answers from the format alone, so even the last row, whose entries are all
        // unusable, counts as files.
        EXPECT_TRUE(ZQDragData::HasFiles(data));
        EXPECT_EQ(ZQDragData::PathsFrom(data), row.expected);
        EXPECT_EQ(ZQDragData::PreferredEffect(data), row.effect);
    }
    QMimeData kdeCut;
    kdeCut.setData("text/uri-list", Uri("y"));
    // The KDE cut marker "1" next to a URI list turns the preferred effect into 2.
    kdeCut.setData(COleDataSourceFile::kKdeCutSelection, "1");
    EXPECT_EQ(ZQDragData::PreferredEffect(kdeCut), 2u);
    QMimeData text;
    text.setText("T:\\a.txt");
    // Plain text that looks like a path does not count as files.
    EXPECT_FALSE(ZQDragData::HasFiles(text));
    EXPECT_TRUE(ZQDragData::PathsFrom(text).empty());
}

// A paste names every entry it cannot use: the entries come in their
// order, a local file in program grammar, anything else as its line.
TEST_F(ZQDragDataTest, EveryEntryComesWithTheLocalFilesAsPaths)
{
    QMimeData data;
    data.setData(COleDataSourceFile::kGnomeCopiedFiles, "copy\n" + Uri("y") +
                                                            "\nrelative/path\nfile://otherhost/etc/passwd\n"
                                                            "smb://server/share/x\n/tmp/a\n");
    // EntriesFrom keeps every entry in order: one that maps onto a drive becomes a path, and any
    // other keeps its raw line. PathsFrom keeps only the mapped ones.
    EXPECT_EQ(ZQDragData::EntriesFrom(data),
              (std::vector<std::string>{"T:\\y", "relative/path", "file://otherhost/etc/passwd",
                                        "smb://server/share/x", "/tmp/a"}));
    EXPECT_EQ(ZQDragData::PathsFrom(data), std::vector<std::string>{"T:\\y"});
}

TEST(ZQDropEffectTest, EffectFromButtonsAndKeys)
{
    struct Row {
        plat::DWORD defaultEffect;
        bool left, right, ctrl, shift;
        plat::DWORD expected;
    };
    // With no button held, the default effect stands. With the left button, no key keeps the
    // default, Ctrl gives 1, Shift gives 2, and both give 4. With the right button, no key gives
    // 1, both keys give 4, and Ctrl with a default of 0 gives 1.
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
    // Each button and modifier maps to its own MK_ bit, and the bits combine by OR.
    EXPECT_EQ(KeyStateFromQt(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier),
              MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
    for (const plat::DWORD effect : {1u, 2u, 4u})
        EXPECT_EQ(EffectFromDropAction(DropActionFromEffect(effect)), effect);
    // 3 has two effect bits set, so it matches no single drop action.
    EXPECT_EQ(DropActionFromEffect(3), Qt::IgnoreAction);
}

}  // namespace
