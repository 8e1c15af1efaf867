/*
 * Checks which clipboard and drag formats a file data source offers and what each one holds. The
 * data is built from a snapshot file list of drive T:, which the fixture maps onto a temporary
 * tree. Snapshot builds that list with ".." at index 0, so the first given name is item 1. Data
 * sets the drop effect and then hands over the snapshot. Uri turns a tree-relative path into the
 * file address the data should carry, percent-encoded except for '/'. The drive mapping lasts for
 * the whole test, so T: paths resolve both when the data is built and when it is read.
 */
#include "ui/shell/COleDataSourceFile.h"

#include "filelist/ZQNTFS_Files.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

class COleDataSourceFileTest : public ::testing::Test {
protected:
    // m_tree is declared before m_drives, so the tree's root exists when T: is mapped onto it.
    COleDataSourceFileTest() : m_tree({"d/"}), m_drives({{'T', m_tree.Root()}}) { EnsureTestApplication(); }

    /// A snapshot of T:\d listing "..", then `names`, the cursor on `cursor`
    /// and the items `marked` marked.
    static std::unique_ptr<ZQFileList> Snapshot(const std::vector<std::string>& names, int cursor,
                                                const std::vector<int>& marked = {})
    {
        auto list = std::make_unique<ZQNTFS_Files>();
        list->SetPath(ZQPath("T:\\d"));
        list->SetRealPath(ZQPath("T:\\d"));
        auto parent = list->NewItem();
        parent->SetName("..");
        list->AddItem(std::move(parent));
        for (const std::string& name : names) {
            auto item = list->NewItem();
            item->SetName(name);
            list->AddItem(std::move(item));
        }
        list->SetCursor(cursor);
        // Marks go by index into the list, so index 1 is the first given name, not "..".
        for (const int index : marked)
            list->MarkItem(*list->ItemAt(index));
        return list;
    }

    static std::unique_ptr<COleDataSourceFile> Data(std::unique_ptr<ZQFileList> snapshot, plat::DWORD effect)
    {
        auto data = std::make_unique<COleDataSourceFile>();
        data->SetDropEffect(effect);
        data->SetFileOperator(std::move(snapshot));
        return data;
    }

    QByteArray Uri(const std::string& relative) const
    {
        return "file://" + QByteArray::fromStdString(m_tree.Host(relative)).toPercentEncoding("/");
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(COleDataSourceFileTest, ACopiedCursorItemIsOneFullPathWithoutALineEnd)
{
    const std::string longName(300, 'x');
    // Cursor 2, with ".." at 0, lands on the 300-character name. Effect 1 is a copy, so all four
    // formats are offered in this order.
    const auto data = Data(Snapshot({"a b.txt", longName}, 2), 1);
    EXPECT_EQ(data->formats(), (QStringList{"text/plain;charset=utf-8", "text/plain", "text/uri-list",
                                            "x-special/gnome-copied-files"}));
    // Far longer than the system's old path buffer, and kept whole.
    EXPECT_EQ(data->text().toStdString(), "T:\\d\\" + longName);
    // The GNOME list starts with the operation word, then has one address per line and no line end
    // after the last.
    EXPECT_EQ(data->data("x-special/gnome-copied-files"), "copy\n" + Uri("d/" + longName));
}

TEST_F(COleDataSourceFileTest, MarkedItemsAreLinesAndAddresses)
{
    // Items 1 and 3 are marked while the cursor is on 2, so the marks decide the targets and "b"
    // is left out. Effect 2 gives "cut" and the KDE cut flag.
    const auto data = Data(Snapshot({"a b.txt", "b", "日本語.txt"}, 2, {1, 3}), 2);
    EXPECT_EQ(data->data("text/plain").toStdString(), "T:\\d\\a b.txt\r\nT:\\d\\日本語.txt\r\n");
    EXPECT_EQ(data->data("text/uri-list"), Uri("d/a b.txt") + "\r\n" + Uri("d/日本語.txt") + "\r\n");
    EXPECT_EQ(data->data("x-special/gnome-copied-files"), "cut\n" + Uri("d/a b.txt") + "\n" + Uri("d/日本語.txt"));
    EXPECT_EQ(data->data("application/x-kde-cutselection"), "1");
    // Other programs read the same files from the URI list.
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), m_tree.Host("d/日本語.txt"));
}

TEST_F(COleDataSourceFileTest, ADragOffersTheAddressesAlone)
{
    const auto data = Data(Snapshot({"a"}, 1), 0);
    EXPECT_EQ(data->formats(), QStringList{"text/uri-list"});
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").isEmpty());
}

TEST_F(COleDataSourceFileTest, WriteLockedTargetsAreLeftOutOfTheFileLists)
{
    std::unique_ptr<ZQFileList> snapshot = Snapshot({"a", "b", "c"}, 1, {1, 2, 3});
    // Item 2 ("b") is write-locked, so it drops out of the target paths and the URI list, while
    // "a" and "c" stay in their order.
    snapshot->ItemAt(2)->AddFlags(ZQFileItem::kWriteLocked);
    const auto some = Data(std::move(snapshot), 1);
    EXPECT_EQ(some->TargetPaths(false), (std::vector<std::string>{"T:\\d\\a", "T:\\d\\c"}));
    EXPECT_EQ(some->data("text/uri-list"), Uri("d/a") + "\r\n" + Uri("d/c") + "\r\n");

    std::unique_ptr<ZQFileList> locked = Snapshot({"a"}, 1);
    locked->ItemAt(1)->AddFlags(ZQFileItem::kWriteLocked);
    const auto none = Data(std::move(locked), 1);
    // With every target locked, the text formats remain, but neither the URI list nor the GNOME
    // list is offered.
    EXPECT_EQ(none->formats(), (QStringList{"text/plain;charset=utf-8", "text/plain"}));
    EXPECT_FALSE(none->hasUrls());
    EXPECT_TRUE(none->data("x-special/gnome-copied-files").isEmpty());
}

TEST_F(COleDataSourceFileTest, TheSnapshotStillNamesTheChosenItemsLater)
{
    std::unique_ptr<ZQFileList> live = Snapshot({"a", "b"}, 1);
    // The data holds a clone, so moving the live list's path and cursor afterwards does not change
    // what it names.
    const auto data = Data(live->Clone(), 1);
    live->SetRealPath(ZQPath("T:\\elsewhere"));
    live->SetCursor(2);
    EXPECT_EQ(data->text().toStdString(), "T:\\d\\a");
    // A cursor on ".." with nothing marked chooses no item, so no format is offered at all.
    const auto nothing = Data(Snapshot({}, 0), 1);
    EXPECT_TRUE(nothing->formats().isEmpty());
}

}  // namespace
