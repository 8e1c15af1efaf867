/*
 * Checks how ZQFileItem derives values from its name, attributes and find data. The name and
 * attributes give the dot and separator indexes and the extension. Find data gives the
 * 12-character short display and clears flags, icon and comment. Other tests cover which items can
 * be marked and what copy assignment carries over. Row-driven tests set attributes and name on a
 * fresh item, then compare the derived values.
 */
#include "filelist/ZQFileItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr plat::DWORD kDir = plat::FILE_ATTRIBUTE_DIRECTORY;

TEST(ZQFileItemNames, DotAndSeparatorIndexes)
{
    struct Row {
        const char* name;
        plat::DWORD attributes;
        int dot;
        int separator;
        const char* extension;
    };
    // The dot is the last one in the last component and the separator the last one not at the end;
    // directories never have a dot, nor does a last component that begins with one, and in
    // "dir.x\\file" the dot lies before the separator, so it does not count.
    const Row rows[] = {
        {"archive.tar.gz", 0, 11, -1, "gz"},
        {"archive.tar.gz", kDir, -1, -1, ""},
        {"noext", 0, -1, -1, ""},
        {"dir.x\\file", 0, -1, 5, ""},
        {"dir\\file.txt", 0, 8, 3, "txt"},
        {"dir.x\\", 0, 3, -1, "x\\"},
        {".profile", 0, -1, -1, ""},
        {"..", kDir, -1, -1, ""},
        // Only the last component's leading dot hides the extension.
        {".github\\ci.yml", 0, 10, 7, "yml"},
        {"dir\\.hidden", 0, -1, 3, ""},
        {"a.b\\.cfg\\", 0, -1, 3, ""},
        {"\xE6\x97\xA5\xE6\x9C\xAC\\x.txt", 0, 8, 6, "txt"},
    };
    // Indexes count bytes: the last row's six leading bytes put its separator at 6 and its dot at
    // 8.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQFileItem item;
        item.SetAttributes(row.attributes);
        item.SetName(row.name);
        EXPECT_EQ(item.GetDotIndex(), row.dot);
        EXPECT_EQ(item.GetSeparatorIndex(), row.separator);
        EXPECT_EQ(item.GetExtension(), row.extension);
    }
}

TEST(ZQFileItemNames, BecomingADirectoryDropsTheExtension)
{
    ZQFileItem item;
    item.SetName("photos.2024");
    EXPECT_EQ(item.GetDotIndex(), 6);
    // Setting attributes recomputes the indexes, so becoming a directory drops the dot and
    // clearing the attribute brings the extension back.
    item.SetAttributes(kDir);
    EXPECT_EQ(item.GetDotIndex(), -1);
    item.SetAttributes(0);
    EXPECT_EQ(item.GetExtension(), "2024");
}

TEST(ZQFileItemFind, ShortDisplayLayout)
{
    struct Row {
        const char* alternate;
        const char* shown;
    };
    // Each display is 12 characters: the base padded or cut to 8, then dot and extension padded or
    // cut to 3, so "LONGNAMEX.ABCD" loses its ninth and fourth letters; an empty short name still
    // shows the dot at position 8, while ".." and "MAKEFILE" show none.
    const Row rows[] = {
        {"", "        .   "},         {"..", "..          "},       {"README.TXT", "README  .TXT"},
        {"MAKEFILE", "MAKEFILE    "}, {"A.C", "A       .C  "},       {"LONGNAMEX.ABCD", "LONGNAME.ABC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alternate);
        plat::WIN32_FIND_DATA data;
        // The long name is the same in every row; only the short name changes.
        data.cFileName = "x";
        data.cAlternateFileName = row.alternate;
        ZQFileItem item;
        item.SetFromFindData(data);
        EXPECT_STREQ(item.GetShortDisplay(), row.shown);
    }
}

TEST(ZQFileItemFind, FindDataResetsTheItemButKeepsTheColour)
{
    ZQFileItem item;
    item.SetColor(0x123456);
    item.AddFlags(ZQFileItem::kMarked | ZQFileItem::kReadLocked);
    item.SetIcon(ZQSharedCountedPtr<ZQIconHandle>(new ZQIconHandle("text-x-generic")));
    item.SetComment("tray note");

    plat::WIN32_FIND_DATA data;
    data.dwFileAttributes = plat::FILE_ATTRIBUTE_ARCHIVE;
    data.nFileSizeHigh = 1;
    data.nFileSizeLow = 5;
    data.ftLastWriteTime = {0x9E2B9000u, 0x01D9E1A0u};
    data.cFileName = "big.iso";
    item.SetFromFindData(std::move(data));

    // Loading find data clears every flag, the icon and the comment, while the colour value
    // survives.
    EXPECT_EQ(item.GetFlags(), 0u);
    EXPECT_FALSE(item.GetIcon());
    EXPECT_EQ(item.GetComment(), "");
    EXPECT_EQ(item.GetColorValue(), 0x123456u);
    // Size joins the halves as high times 2^32 plus low: 4294967296 + 5 = 4294967301.
    EXPECT_EQ(item.GetSize(), (std::uint64_t{1} << 32) + 5);
    EXPECT_EQ(item.GetNameText(), "big.iso");
    EXPECT_EQ(item.GetExtension(), "iso");
    EXPECT_EQ(item.GetWriteTime().GetFileTime().dwHighDateTime, 0x01D9E1A0u);
}

TEST(ZQFileItemMarks, ParentAndWriteLockedItemsStayUnmarked)
{
    struct Row {
        const char* name;
        std::uint32_t flags;
        bool markable;
    };
    const Row rows[] = {
        {"file.txt", 0, true},
        {"..", 0, false},
        {"locked.txt", ZQFileItem::kWriteLocked, false},
        {"read.txt", ZQFileItem::kReadLocked, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQFileItem item;
        item.SetName(row.name);
        item.AddFlags(row.flags);
        item.Mark();
        EXPECT_EQ(item.IsMarked(), row.markable);
        // ToggleMark returns the new state: a markable item goes from marked to unmarked and back,
        // while ".." and a write-locked item stay unmarked both times.
        EXPECT_EQ(item.ToggleMark(), false);
        EXPECT_EQ(item.ToggleMark(), row.markable);
    }
}

TEST(ZQFileItemCopy, CopiesShareTheIconUntilTheLastGoes)
{
    auto source = std::make_unique<ZQFileItem>();
    source->SetName("a.txt");
    source->SetColor(0xFF);
    source->SetIcon(ZQSharedCountedPtr<ZQIconHandle>(new ZQIconHandle(2, 1, {0xFF000000u, 0xFFFFFFFFu})));
    const ZQIconHandle* icon = source->GetIcon().Get();

    ZQFileItem copy;
    // Copy assignment shares the icon, so it outlives the item that set it.
    copy = *source;
    source.reset();

    ASSERT_EQ(copy.GetIcon().Get(), icon);
    EXPECT_EQ(copy.GetIcon()->GetPixels().size(), 2u);
    std::uint32_t color = 0;
    EXPECT_TRUE(copy.GetColor(color));
    EXPECT_EQ(color, 0xFFu);
    // The copy carries the derived dot index as well as the name.
    EXPECT_EQ(copy.GetDotIndex(), 1);
    const ZQFileItem& same = copy;
    // Assigning an item to itself must leave it intact.
    copy = same;
    EXPECT_EQ(copy.GetNameText(), "a.txt");
}

}  // namespace
