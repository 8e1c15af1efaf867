/*
 * Tests the jump list, whose items are kept by page in a jump_dir.xml settings file, each item
 * under a key derived from its index. Reading takes a page number in which 0 stands for the active
 * page, while writes and deletes go to the active page. Load decodes a Shift_JIS file through the
 * legacy decoder the test installs, and Save writes it back as UTF-8. Target turns a stored
 * destination into a folder, resolving drive-relative paths and host paths.
 */
#include "filelist/ZQJumpDir.h"

#include "common/text/ZQCodec.h"
#include "filelist/ZQCurrentDir.h"
#include "korvel/Component.h"
#include "tests/filelist/ZQSettingsFolderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZQJumpDirTest : public ZQSettingsFolderTest {
protected:
    // The legacy decoder is set through a free function rather than on the object, so it is
    // cleared after each test to keep the Shift_JIS test from reaching the others.
    void TearDown() override { korvel::SetLegacyDecoder(nullptr); }

    ZQJumpDir jump;
};

}  // namespace

TEST_F(ZQJumpDirTest, KeysOfTheIndexes)
{
    // Indexes 0 to 8 map to C1 to C9, 9 to 34 to the letters A to Z, and 35 to 43 to the digits 1
    // to 9. Anything outside 0 to 43 has no key.
    const struct {
        int index;
        const char* key;
    } rows[] = {{0, "C1"}, {8, "C9"}, {9, "A"}, {10, "B"}, {34, "Z"}, {35, "1"}, {43, "9"},
                {-1, ""},  {44, ""},  {45, ""}, {200, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(jump.GetItemKey(row.index), row.key);
    }
}

TEST_F(ZQJumpDirTest, ItemsAreWrittenReadAndDeletedByKeyOnTheActivePage)
{
    ASSERT_TRUE(jump.Load());
    ASSERT_TRUE(jump.WriteItem(9, "first", "C:\\a"));
    // Writing under an existing key replaces that item instead of adding a second one. Text with
    // quotes, angle brackets and ampersands comes back unchanged from the XML.
    ASSERT_TRUE(jump.WriteItem(9, "家", "C:\\フォルダ \"引用\" <&>"));
    std::string title;
    std::string dest;
    ASSERT_TRUE(jump.ReadItem(1, 9, title, dest));
    EXPECT_EQ(title, "家");
    EXPECT_EQ(dest, "C:\\フォルダ \"引用\" <&>");
    EXPECT_EQ(ZQPagedIni::CountChildren(jump.GetPageNode(1)), 1) << "one item per key";
    EXPECT_FALSE(jump.ReadItem(1, 10, title, dest));
    EXPECT_FALSE(jump.WriteItem(44, "t", "C:\\x")) << "an index without a key";
    EXPECT_FALSE(jump.ReadItem(1, -1, title, dest));

    // Page 0 reads the active page; writes go to the active page.
    ASSERT_EQ(jump.AddPage(), 2);
    ASSERT_TRUE(jump.SetActivePage(2));
    ASSERT_TRUE(jump.WriteItem(0, "two", "C:\\2"));
    ASSERT_TRUE(jump.ReadItem(0, 0, title, dest));
    EXPECT_EQ(dest, "C:\\2");
    // Page 1 has no item at index 0, so the item written after switching pages went only to page
    // 2.
    EXPECT_FALSE(jump.ReadItem(1, 0, title, dest));

    // The active page is saved along with the items, so a fresh object loads page 2 as active.
    ASSERT_TRUE(jump.Save());
    ZQJumpDir again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetActivePage(), 2);
    ASSERT_TRUE(again.ReadItem(1, 9, title, dest));
    EXPECT_EQ(dest, "C:\\フォルダ \"引用\" <&>");

    EXPECT_TRUE(again.DeleteItem(0));
    EXPECT_FALSE(again.ReadItem(0, 0, title, dest));
    EXPECT_TRUE(again.DeleteItem(0)) << "deleting a missing item is no failure";
    EXPECT_TRUE(again.ReadItem(1, 9, title, dest)) << "only the active page's item went";
}

TEST_F(ZQJumpDirTest, ReadsAShiftJisFileWrittenElsewhere)
{
    // "ホーム" in CP932, as an older program wrote the file.
    Write("jump_dir.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<jump active=\"1\"><page no=\"1\" title=\"\x83z\x81[\x83\x80\">"
                          "<item key=\"C1\" title=\"\x83z\x81[\x83\x80\" dest=\"C:\\\x83z\x81[\x83\x80\"/></page></jump>");
    // The decoder is installed before Load so that the Shift_JIS declared in the file can be
    // turned into UTF-8 text.
    korvel::SetLegacyDecoder(&ZQCodec::DecodeFileText);
    ASSERT_TRUE(jump.Load());
    std::string title;
    std::string dest;
    ASSERT_TRUE(jump.ReadItem(0, 0, title, dest));
    EXPECT_EQ(title, "ホーム");
    EXPECT_EQ(dest, "C:\\ホーム");
    EXPECT_EQ(jump.GetPageTitle(1), "ホーム");
    ASSERT_TRUE(jump.Save());
    EXPECT_NE(Read("jump_dir.xml").find("dest=\"C:\\ホーム\""), std::string::npos) << "written back as UTF-8";
}

TEST_F(ZQJumpDirTest, ADriveRelativeDestinationLeadsIntoTheDrivesRememberedFolder)
{
    // The folder below the fixture's T: tree gives "T:sub" something to point at.
    tree.Add("settings/sub/");
    // The drive's remembered folder is saved here and put back at the end, since the setting
    // outlives the test.
    const ZQPath remembered = ZQCurrentDir::GetDriveDir(19);
    ASSERT_TRUE(ZQCurrentDir::SetDriveDir(19, "T:\\settings"));
    // A bare drive leads to the remembered folder and a drive with a relative name to a folder
    // below it. An absolute path is used as it is.
    const std::pair<const char*, const char*> rows[] = {
        {"T:", "T:\\settings"},
        {"T:sub", "T:\\settings\\sub"},
        {"T:\\abs", "T:\\abs"},
    };
    for (const auto& [dest, folder] : rows) {
        SCOPED_TRACE(dest);
        EXPECT_EQ(ZQJumpDir::Target(dest).GetText(), folder);
    }
    ZQCurrentDir::SetDriveDir(19, remembered.GetText());
}

// Earlier versions kept a folder typed as a host path as it was typed.
TEST_F(ZQJumpDirTest, AHostPathStoredAsTypedLeadsToThatFolder)
{
    // The destination is written as the host path of a folder in the test tree; Target maps it
    // back to the program path on drive T.
    Write("jump_dir.xml", "<jump><page no=\"1\"><item key=\"C1\" title=\"left\" dest=\"" + tree.Host("settings/left") +
                              "\"/></page></jump>");
    ASSERT_TRUE(jump.Load());
    std::string title;
    std::string dest;
    ASSERT_TRUE(jump.ReadItem(1, 0, title, dest));
    EXPECT_EQ(ZQJumpDir::Target(dest).GetText(), "T:\\settings\\left");
}
