/*
 * Checks the round trip of file lists through the system clipboard. PutFiles places a marked list
 * there, and OffersFiles and ReadFiles read it back as drive-letter paths with a copy or cut
 * effect. KeepAfterExit swaps the file data source for plain data that holds the same content.
 * Each test maps T: onto a temporary tree and clears the clipboard when its fixture is destroyed,
 * so no test sees another's content.
 */
#include "ui/shell/ZQClipboard.h"

#include "filelist/ZQNTFS_Files.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"
#include "ui/shell/COleDataSourceFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class ZQClipboardTest : public ::testing::Test {
protected:
    ZQClipboardTest() : m_tree({"d/"}), m_drives({{'T', m_tree.Root()}}) { EnsureTestApplication(); }
    ~ZQClipboardTest() override { QGuiApplication::clipboard()->clear(); }

    // Every item is marked and there is no ".." entry, so every given name becomes a target.
    static std::unique_ptr<ZQFileList> Marked(const std::vector<std::string>& names)
    {
        auto list = std::make_unique<ZQNTFS_Files>();
        list->SetPath(ZQPath("T:\\d"));
        list->SetRealPath(ZQPath("T:\\d"));
        for (const std::string& name : names) {
            auto item = list->NewItem();
            item->SetName(name);
            list->AddItem(std::move(item));
        }
        list->MarkAll(true);
        return list;
    }

    ZQTempTree m_tree;
    ZQScopedDrives m_drives;
};

TEST_F(ZQClipboardTest, FilesPutOnTheClipboardComeBackWithTheirEffect)
{
    std::vector<std::string> paths;
    // 9 is neither possible answer, so each check proves that ReadFiles wrote the effect.
    plat::DWORD effect = 9;
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(ZQClipboard::PutFiles(Marked({"a b.txt", "日本語 ファイル.txt"}), cut), 4);
        EXPECT_TRUE(ZQClipboard::OffersFiles());
        ASSERT_TRUE(ZQClipboard::ReadFiles(paths, effect));
        EXPECT_EQ(paths, (std::vector<std::string>{"T:\\d\\a b.txt", "T:\\d\\日本語 ファイル.txt"}));
        // A cut reads back as effect 2 and a copy as 1.
        EXPECT_EQ(effect, cut ? 2u : 1u);
    }
}

TEST_F(ZQClipboardTest, PastingIsOfferedOnlyForFiles)
{
    QGuiApplication::clipboard()->setText("T:\\d\\a.txt");
    EXPECT_FALSE(ZQClipboard::OffersFiles());
    std::vector<std::string> paths{"old"};
    plat::DWORD effect = 9;
    EXPECT_FALSE(ZQClipboard::ReadFiles(paths, effect));
    // ReadFiles empties the vector even when it fails, so the old entry does not survive.
    EXPECT_TRUE(paths.empty());

    // Another program's list that says nothing about the effect copies.
    auto other = new QMimeData;
    other->setData("text/uri-list", QByteArray("file://") + m_tree.Host("d/x").c_str() + "\r\n");
    QGuiApplication::clipboard()->setMimeData(other);
    EXPECT_TRUE(ZQClipboard::OffersFiles());
    ASSERT_TRUE(ZQClipboard::ReadFiles(paths, effect));
    EXPECT_EQ(paths, std::vector<std::string>{"T:\\d\\x"});
    // With no GNOME or KDE cut marker, the effect falls back to copy.
    EXPECT_EQ(effect, 1u);
}

TEST_F(ZQClipboardTest, BeforeTheEndThePlainDataTakesThePlaceOfTheSnapshot)
{
    ASSERT_EQ(ZQClipboard::PutFiles(Marked({"a"}), true), 4);
    const QMimeData* before = QGuiApplication::clipboard()->mimeData();
    const QByteArray gnome = before->data(COleDataSourceFile::kGnomeCopiedFiles);
    // The plain copy carries the same GNOME list, and its text gives each path on its own line
    // ended by CRLF.
    ZQClipboard::KeepAfterExit();
    const QMimeData* after = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(dynamic_cast<const COleDataSourceFile*>(after), nullptr);
    EXPECT_EQ(after->data(COleDataSourceFile::kGnomeCopiedFiles), gnome);
    EXPECT_EQ(after->text().toStdString(), "T:\\d\\a\r\n");
    // A second call finds no file data source and leaves the clipboard's data object in place.
    ZQClipboard::KeepAfterExit();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), after) << "a plain copy is left alone";
}

}  // namespace
