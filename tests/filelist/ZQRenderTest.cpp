/*
 * Tests the file list renderers, ZQRender and its NTFS, archive and file-tray forms. Each test
 * fills a ZQTestFileList, points a renderer at it with SetList, calls Layout with a
 * FileInfoColumns record, and then renders a line, an item's second row or a single column part.
 * Besides exact text, most tests require ZQTextWidth::Columns of the rendered line to equal
 * GetLineWidth or Layout's return value, so the list grid stays aligned. The cases cover cuts
 * marked by "*", wide characters straddling a cut, the mark, size, time and attribute columns,
 * width clamping both in Layout and when loading from the profile, and exhaustive sweeps over flag
 * subsets and name widths.
 */
#include "filelist/render/ZQRender.h"

#include "options/FileInfoColumns.h"
#include "options/ZQOptions.h"
#include "common/ZQSizeText.h"
#include "common/text/ZQTextWidth.h"
#include "filelist/render/ZQRenderArchive.h"
#include "filelist/render/ZQRenderFileTray.h"
#include "filelist/render/ZQRenderNTFS.h"
#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"
#include "ZQTestFileList.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Passed in FileInfo to keep the stored name width.
// NameWidthsFollowTheLongestNamesUnlessAskedNotTo shows that the stored 40 is kept only with this
// bit; without it the width shrinks to the longest name.
constexpr int kNoClamp = ZQRender::kFullNameWidths;

// Renders item 0 of a one-item list.
std::string LineOf(ZQRender& render, ZQFileList& list, FileInfoColumns record, bool twoRow = false)
{
    // SetList comes before Layout because the widths can follow the list's names, and RenderLine
    // draws with the widths Layout chose.
    render.SetList(&list);
    render.Layout(record);
    std::string line;
    render.RenderLine(0, line, twoRow);
    return line;
}

// One row of NameColumnsCutAndPad: the item's name and attributes, the FileInfo flags, the mode,
// the stored name and extension widths, and the whole expected line.
struct LineCase {
    const char* name;
    plat::DWORD attributes;
    int flags;
    int mode;
    int nameWidth;
    int extensionWidth;
    const char* expected;
};

// Worked width for the first row: 2 mark + 1 "<" column + 8 name + 1 dot + 3 extension + 1 closing
// blank + 2 for "> " + 1 final blank = 19 columns. This is the same sum
// StoredWidthsOutsideTheirBoundsAreClamped checks.
TEST(ZQRenderTest, NameColumnsCutAndPad)
{
    // Mode 2 keeps the line to mark, "<", the name field and "> ".
    const LineCase cases[] = {
        // The extension cut to its width, "*" for the closing blank.
        {"readme.markdown", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   readme  .mar*   "},
        // The base name cut, "*" just before the dot.
        {"averyverylongname.txt", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   averyve*.txt    "},
        // Without an extension the name may use the whole field.
        {"averyverylongname", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   averyverylon*   "},
        {"short", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   short           "},
        // The name column keeps the extension in sight.
        {"averyverylongname.txt", 0, 0x4 | kNoClamp, 2, 10, 0, "   avery*.txt    "},
        {"averyverylongname.markdown", 0, 0x4 | kNoClamp, 2, 8, 0, "   averyver*   "},
        {"averyverylongname", 0, 0x4 | kNoClamp, 2, 10, 0, "   averyveryl*   "},
        // Directories bracketed.
        {"bin", plat::FILE_ATTRIBUTE_DIRECTORY, 0x4 | kNoClamp, 2, 8, 0, "  <bin      >  "},
        // Wide characters: a cut never splits one, a straddling one becomes a blank.
        {"あいうえおか.txt", 0, 0x4 | kNoClamp, 2, 10, 0, "   あい *.txt    "},
        {"あいうえおか.txt", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   あいう *.txt    "},
        {"あいうえおかきく", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 2, "   あいうえお *   "},
        {"a.ｶﾀｶﾅｶﾀｶﾅ", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   a       .ｶﾀｶ*   "},
        {"a.かたかな", 0, 0x4 | 0x8 | kNoClamp, 2, 8, 3, "   a       .か *   "},
    };
    // Each row gets a fresh list and renderer, so no row's layout carries over into the next.
    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.name);
        ZQTestFileList list;
        AddTestItem(list, row.name, row.attributes);
        ZQRender render;
        const std::string line = LineOf(render, list, {row.flags, row.mode, row.nameWidth, row.extensionWidth});
        EXPECT_EQ(line, row.expected);
        // The text must fill exactly the width the layout reports, counted in display columns
        // rather than bytes.
        EXPECT_EQ(ZQTextWidth::Columns(line), render.GetLineWidth());
    }
}

// With FileInfo 0x2 the line shows the item's short display name, split at the dot into the same
// base and extension fields.
TEST(ZQRenderTest, ShortNameColumn)
{
    ZQTestFileList list;
    AddTestItem(list, "file.txt").SetShortDisplay("FILE.TXT");
    ZQRender render;
    EXPECT_EQ(LineOf(render, list, {0x2, 2, 8, 0}), "   FILE    .TXT    ");
    // No 8.3 names exist here: the column stays, blank.
    ZQTestFileList bare;
    AddTestItem(bare, "long name.txt").SetShortDisplay("");
    // With an empty short name the fields stay blank, but the dot column remains.
    EXPECT_EQ(LineOf(render, bare, {0x2, 2, 8, 0}), "           .       ");
}

// Where several flags are set, a single mark shows. For example, kMarked with kWriteChanged gives
// "★", and kWriteLocked wins over both kMarked and kReadLocked. Because the width check runs on
// every row, each single-symbol mark must measure the same two columns as "C ".
TEST(ZQRenderTest, MarkColumnShowsTheStrongestFlag)
{
    const struct {
        std::uint32_t flags;
        const char* mark;
    } cases[] = {
        {0, "  "},
        {ZQFileItem::kNew, "C "},
        {ZQFileItem::kAccessChanged | ZQFileItem::kNew, "A "},
        {ZQFileItem::kWriteChanged | ZQFileItem::kAccessChanged, "M "},
        {ZQFileItem::kMarked | ZQFileItem::kWriteChanged, "★"},
        {ZQFileItem::kReadLocked, "○"},
        {ZQFileItem::kReadLocked | ZQFileItem::kMarked, "☆"},
        {ZQFileItem::kWriteLocked | ZQFileItem::kMarked, "×"},
        {ZQFileItem::kWriteLocked | ZQFileItem::kReadLocked, "×"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mark);
        ZQTestFileList list;
        AddTestItem(list, "f").AddFlags(row.flags);
        ZQRender render;
        const std::string line = LineOf(render, list, {0, 2, 8, 0});
        EXPECT_EQ(line, std::string(row.mark) + "    ");
        EXPECT_EQ(ZQTextWidth::Columns(line), render.GetLineWidth());
    }
}

TEST(ZQRenderTest, LayoutWidthPerColumn)
{
    // Mark 2 + long size 14 + closing blank 1 without any other column.
    constexpr int kBase = 17;
    // Each row's widths are kBase plus what one flag combination adds. For example, 0x20 adds 10
    // and 0x20 | 0x100 adds 19, so that clock bit adds 9 only beside its date bit. Mode 7 removes
    // all 14 size columns. Only 0x10 differs between the plain and NTFS forms, by 2.
    const struct {
        int flags;
        int mode;
        int plain;
        int ntfs;
    } cases[] = {
        {0, 0, kBase, kBase},
        {0, 1, kBase - 6, kBase - 6},
        {0, 2, kBase - 11, kBase - 11},
        {0, 7, kBase - 14, kBase - 14},
        {0x800, 0, kBase + 2, kBase + 2},
        {0x2, 0, kBase + 13, kBase + 13},
        {0x20, 0, kBase + 10, kBase + 10},
        {0x20 | 0x100, 0, kBase + 19, kBase + 19},
        {0x40, 0, kBase + 10, kBase + 10},
        {0x40 | 0x400, 0, kBase + 19, kBase + 19},
        {0x80, 0, kBase + 9, kBase + 9},
        {0x80 | 0x200, 0, kBase + 18, kBase + 18},
        // A clock bit without its date bit adds no column to a line.
        {0x100 | 0x200 | 0x400, 0, kBase, kBase},
        {0x10, 0, kBase + 5, kBase + 7},
        {0x4 | kNoClamp, 0, kBase + 20 + 1, kBase + 20 + 1},
        {0x4 | 0x8 | kNoClamp, 0, kBase + 20 + 1 + 6 + 1, kBase + 20 + 1 + 6 + 1},
        // 0x8 alone shows no name.
        {0x8, 0, kBase, kBase},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags << " mode " << row.mode);
        // Name width 20 and extension width 6 give the 0x4 rows their kBase + 20 + 1 and kBase +
        // 20 + 1 + 6 + 1.
        FileInfoColumns record{row.flags, row.mode, 20, 6};
        ZQRender plain;
        ZQRenderNTFS ntfs;
        EXPECT_EQ(plain.Layout(record), row.plain);
        EXPECT_EQ(ntfs.Layout(record), row.ntfs);
    }
}

// Without kNoClamp the name width follows the longest name instead of the stored 40. With the
// extension field, the longest base "日本語" gives 6, and the extension stays at the stored 5
// although "markdown" is longer. Without the extension field, the whole "日本語.markdown" gives 15.
TEST(ZQRenderTest, NameWidthsFollowTheLongestNamesUnlessAskedNotTo)
{
    ZQTestFileList list;
    AddTestItem(list, "ab.c");
    AddTestItem(list, "日本語.markdown");
    ZQRender render;
    render.SetList(&list);
    FileInfoColumns record{0x4 | 0x8, 2, 40, 5};
    render.Layout(record);
    EXPECT_EQ(render.GetNameWidth(), 6);
    EXPECT_EQ(render.GetExtensionWidth(), 5);
    record.FileInfo = 0x4;
    render.Layout(record);
    EXPECT_EQ(render.GetNameWidth(), 15);
    record.FileInfo = 0x4 | kNoClamp;
    render.Layout(record);
    EXPECT_EQ(render.GetNameWidth(), 40);
}

// The rows show that name widths are held to 8..255 and extension widths to 0..254, even at the
// int extremes and for zero or negative input.
TEST(ZQRenderTest, StoredWidthsOutsideTheirBoundsAreClamped)
{
    const struct {
        int nameWidth;
        int extensionWidth;
        int clampedName;
        int clampedExtension;
    } cases[] = {
        {-5, -1, 8, 0},
        {0, 0, 8, 0},
        {8, 254, 8, 254},
        {255, 3, 255, 3},
        {100000, 999, 255, 254},
        {-2147483647 - 1, 2147483647, 8, 254},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.nameWidth << "/" << row.extensionWidth);
        ZQTestFileList list;
        // A 300-character base and extension are longer than any clamped field, so every field is
        // filled and cut.
        AddTestItem(list, std::string(300, 'n') + "." + std::string(300, 'e'));
        ZQRender render;
        const std::string line = LineOf(render, list, {0x4 | 0x8 | kNoClamp, 2, row.nameWidth, row.extensionWidth});
        EXPECT_EQ(render.GetFormat().LongNameMax, row.clampedName);
        EXPECT_EQ(render.GetFormat().ExtNameMax, row.clampedExtension);
        // The line width grows one column per unit of each clamped width. For example, clamped 8
        // and 254 give 2+1+8+1+254+1+2+1 = 270.
        EXPECT_EQ(render.GetLineWidth(), 2 + 1 + row.clampedName + 1 + row.clampedExtension + 1 + 2 + 1);
        EXPECT_EQ(ZQTextWidth::Columns(line), render.GetLineWidth());
    }
}

// Load clamps values read from the profile to the FileInfoColumns bounds: a value that is too
// large goes to the maximum and one that is too small to the minimum, for both fields.
TEST(ZQRenderTest, StoreWidthsAreClampedWhenRead)
{
    ZQPrivateHome home;
    const std::string section = "Options\\Screen\\View0";
    plat::WriteProfileInt(section, "LongNameMax", 100000);
    plat::WriteProfileInt(section, "ExtNameMax", -3);
    FileInfoColumns record;
    ASSERT_TRUE(record.Load(section));
    EXPECT_EQ(record.LongNameMax, FileInfoColumns::kLongNameMax);
    EXPECT_EQ(record.ExtNameMax, FileInfoColumns::kExtNameMin);
    plat::WriteProfileInt(section, "LongNameMax", 2);
    plat::WriteProfileInt(section, "ExtNameMax", 300);
    ASSERT_TRUE(record.Load(section));
    EXPECT_EQ(record.LongNameMax, FileInfoColumns::kLongNameMin);
    EXPECT_EQ(record.ExtNameMax, FileInfoColumns::kExtNameMax);
}

// RenderSize appends rather than replaces, which the leading "x" checks. In mode 0 a file's size
// takes 14 columns with thousands separators, for example "    1,234,567 " is 4 + 9 + 1. Mode 3
// appends nothing.
TEST(ZQRenderTest, SizeColumnPerMode)
{
    ZQTestFileList list;
    AddTestItem(list, "f", 0, 1234567);
    AddTestItem(list, "d", plat::FILE_ATTRIBUTE_DIRECTORY);
    const ZQFileItem& file = *list.ItemAt(0);
    const ZQFileItem& dir = *list.ItemAt(1);
    ZQRender render;
    const struct {
        const ZQFileItem* item;
        int mode;
        std::string expected;
    } cases[] = {
        {&file, 0, "    1,234,567 "},
        {&dir, 0, ZQOptions::DirDescLong.Get()},
        {&file, 1, FormatSizeShort(1234567)},
        {&dir, 1, ZQOptions::DirDescShort.Get()},
        {&file, 2, "  "},
        {&dir, 2, "> "},
        {&file, 3, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.item->GetNameText() << " mode " << row.mode);
        std::string out = "x";
        render.RenderSize(out, *row.item, row.mode);
        EXPECT_EQ(out, "x" + row.expected);
    }
}

// Both directory texts are set longer than their columns. The width check then shows that the line
// keeps each text inside its column. The old texts are put back at the end.
TEST(ZQRenderTest, DirectoryTextsAreKeptToTheirColumns)
{
    ZQTestFileList list;
    AddTestItem(list, "d", plat::FILE_ATTRIBUTE_DIRECTORY);
    const std::string oldLong = ZQOptions::DirDescLong.Get();
    const std::string oldShort = ZQOptions::DirDescShort.Get();
    ZQOptions::DirDescLong.Set("<ディレクトリディレクトリ>");
    ZQOptions::DirDescShort.Set("<D>");
    for (int mode : {0, 1}) {
        ZQRender render;
        const std::string line = LineOf(render, list, {0, mode, 8, 0});
        EXPECT_EQ(ZQTextWidth::Columns(line), render.GetLineWidth()) << line;
    }
    ZQOptions::DirDescLong.Set(oldLong);
    ZQOptions::DirDescShort.Set(oldShort);
}

// Each rendered time part ends in a blank. Date bits give a dated part with its C or A prefix, and
// adding the matching clock bit appends the time. Clock bits alone still yield the bare time here.
// The unset write time renders a placeholder whose text depends on whether the clock is shown.
TEST(ZQRenderTest, TimeColumns)
{
    ZQTestFileList list;
    ZQFileItem& item = AddTestItem(list, "f");
    ZQFileTime time;
    time.SetLocal(2024, 3, 5, 9, 7, 3);
    item.SetCreationTime(time);
    time.SetLocal(2023, 12, 31, 23, 59, 58);
    item.SetAccessTime(time);
    // The write time stays zero: unknown.
    const struct {
        int flags;
        std::string creation;
        std::string access;
        std::string write;
    } cases[] = {
        {0, "", "", ""},
        {0x20 | 0x40 | 0x80, "C24/03/05 ", "A23/12/31 ", "（不明） "},
        {0x20 | 0x100 | 0x40 | 0x400 | 0x80 | 0x200, "C24/03/05 09:07:03 ", "A23/12/31 23:59:58 ",
         "（ﾀｲﾑｽﾀﾝﾌﾟ不明）  "},
        {0x100 | 0x400 | 0x200, "09:07:03 ", "23:59:58 ", "（不明） "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags);
        ZQRender render;
        // These render calls take the item directly, so the format is set without a list or a
        // Layout.
        render.SetFormat({row.flags, 0, 8, 0});
        std::string creation;
        std::string access;
        std::string write;
        render.RenderCreationTime(creation, item);
        render.RenderAccessTime(access, item);
        render.RenderWriteTime(write, item);
        EXPECT_EQ(creation, row.creation);
        EXPECT_EQ(access, row.access);
        EXPECT_EQ(write, row.write);
    }
}

// The plain form has four attribute letter places and the NTFS form six, each followed by a blank.
// In these rows 0x400 and 0x800 appear only in the NTFS places, and 0x10 appears in neither.
TEST(ZQRenderTest, AttributeLetters)
{
    const struct {
        plat::DWORD attributes;
        const char* plain;
        const char* ntfs;
    } cases[] = {
        {0, "____ ", "______ "},
        {0x1 | 0x2 | 0x4 | 0x20, "RHSA ", "RHSA__ "},
        {0x800 | 0x400, "____ ", "____CL "},
        {0x1 | 0x400 | 0x10, "R___ ", "R____L "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ntfs);
        ZQTestFileList list;
        AddTestItem(list, "f", row.attributes);
        ZQRender plain;
        ZQRenderNTFS ntfs;
        const std::string plainLine = LineOf(plain, list, {0x10, 2, 8, 0});
        const std::string ntfsLine = LineOf(ntfs, list, {0x10, 2, 8, 0});
        // The last six characters are the four letters, their blank and the line's closing blank.
        // The NTFS check takes eight for six letters and the same two blanks.
        EXPECT_EQ(plainLine.substr(plainLine.size() - 6), std::string(row.plain) + " ");
        EXPECT_EQ(ntfsLine.substr(ntfsLine.size() - 8), std::string(row.ntfs) + " ");
        EXPECT_EQ(ntfs.GetLineWidth(), plain.GetLineWidth() + 2);
    }
}

TEST(ZQRenderTest, ArchiveMembersShowTheirFolderOnTheSecondRow)
{
    ZQTestFileList list;
    AddTestItem(list, "a\\b\\file.c");
    AddTestItem(list, "top.txt");
    ZQRenderArchive render;
    render.SetList(&list);
    FileInfoColumns record{0x2 | 0x800 | kNoClamp, 2, 12, 0};
    render.Layout(record);
    // The archive form works on the caller's record.
    EXPECT_EQ(record.FileInfo, 0x4 | 0x800 | kNoClamp);
    EXPECT_EQ(render.LinesPerItem(), 2);
    // Mark, icon space, "<" column, the name in 12 columns, "  " and the closing blank.
    const int width = 2 + 2 + 1 + 13 + 2 + 1;
    ASSERT_EQ(render.GetLineWidth(), width);
    std::string line;
    // The two-row form puts only the file part on the first row. The one-row form below shows the
    // whole member path.
    render.RenderLine(0, line, true);
    EXPECT_EQ(line, "     file.c" + std::string(10, ' '));
    render.RenderLine(0, line, false);
    EXPECT_EQ(line, "     a\\b\\file.c" + std::string(6, ' '));
    // The folder part from the detail column, two columns later with icons.
    render.RenderItem(0, line);
    EXPECT_EQ(line, "     a\\b\\" + std::string(12, ' '));
    // An item without a folder part still gets a full-width blank second row. Past the end of the
    // list the row is empty.
    render.RenderItem(1, line);
    EXPECT_EQ(line, std::string(width, ' '));
    render.RenderItem(2, line);
    EXPECT_EQ(line, "");
}

TEST(ZQRenderTest, SecondRowIsCutAtTheLineWidth)
{
    ZQTestFileList list;
    AddTestItem(list, "とても長いフォルダの名前\\x");
    ZQRenderArchive render;
    render.SetList(&list);
    FileInfoColumns record{0x4, 2, 8, 0};
    // With name width 8 the long folder name has to be cut so the second row still measures
    // exactly the layout width.
    const int width = render.Layout(record);
    std::string line;
    render.RenderItem(0, line);
    EXPECT_EQ(ZQTextWidth::Columns(line), width);
    // The first nine bytes are three blanks and two wide characters of three bytes each.
    EXPECT_EQ(line.substr(0, 3 + 6), "   とて");
}

// The file-tray second row shows the item's comment if it has one and otherwise the folder part of
// its path. The comment measures 10 columns after 3 leading blanks, hence width - 13. "C:\work\"
// measures 8, hence width - 11.
TEST(ZQRenderTest, FileTraySecondRowHoldsTheComment)
{
    ZQTestFileList list;
    AddTestItem(list, "C:\\work\\memo.txt").SetComment("会議のメモ");
    AddTestItem(list, "C:\\work\\plain.txt");
    ZQRenderFileTray render;
    render.SetList(&list);
    FileInfoColumns record{0x4, 2, 30, 0};
    const int width = render.Layout(record);
    EXPECT_EQ(render.LinesPerItem(), 2);
    std::string line;
    render.RenderItem(0, line);
    EXPECT_EQ(line, "   会議のメモ" + std::string(static_cast<std::size_t>(width - 13), ' '));
    render.RenderItem(1, line);
    EXPECT_EQ(line, "   C:\\work\\" + std::string(static_cast<std::size_t>(width - 11), ' '));
}

// With no list set, RenderLine clears its output. After Layout, index -1 and one past the end also
// clear both the line and the second row.
TEST(ZQRenderTest, NoItemGivesAnEmptyLine)
{
    ZQTestFileList list;
    AddTestItem(list, "f");
    ZQRender render;
    std::string line = "old";
    render.RenderLine(0, line, false);
    EXPECT_EQ(line, "");
    render.SetList(&list);
    FileInfoColumns record{0x4, 0, 8, 0};
    render.Layout(record);
    for (int index : {-1, 1}) {
        line = "old";
        render.RenderLine(index, line, false);
        EXPECT_EQ(line, "");
        line = "old";
        render.RenderItem(index, line);
        EXPECT_EQ(line, "");
    }
}

// Without 0x800 there is no icon column, so the value is -1. With it the icon starts at column 2,
// right after the two mark columns, matching the 2 columns 0x800 adds in LayoutWidthPerColumn.
TEST(ZQRenderTest, IconColumn)
{
    ZQRender render;
    FileInfoColumns record{0x4, 0, 8, 0};
    render.Layout(record);
    EXPECT_EQ(render.GetIconColumn(), -1);
    record.FileInfo |= 0x800;
    render.Layout(record);
    EXPECT_EQ(render.GetIconColumn(), 2);
}

// Names that make cuts fall inside wide characters, at every width.
const char* const kAwkwardNames[] = {
    "..",
    "readme.markdown",
    "日本語のファイル名.テキスト",
    "ｶﾀｶﾅﾉﾅﾏｴ.ｴｸｽﾃ",
    "aあiいuう.eえ",
    "あ",
    "x.あいうえおかきくけこさしすせそ",
    "很长的名字很长的名字很长的名字很长的名字",
    "a\\b\\ファイル.c",
    "フォルダ\\サブ\\とても長い名前のファイル.tar.gz",
    ".hidden",
    "noext",
    "mixed×☆○★.★",
};

// Sweeps all 4096 subsets of the twelve column bits in three modes each, rotating through the four
// renderer kinds and varying the stored widths. Every rendered line, and every second row where
// the layout has two rows, must be exactly as wide as Layout returned.
TEST(ZQRenderTest, EveryLineIsAsWideAsTheLayoutForEveryRecord)
{
    ZQTestFileList list;
    plat::DWORD attributes = 0;
    std::uint32_t flags = 0;
    for (const char* name : kAwkwardNames) {
        ZQFileItem& item = AddTestItem(list, name, attributes, 123456789);
        item.AddFlags(flags);
        // Attributes and flags change from item to item in a fixed cycle, so different names meet
        // different attribute letters and marks. The masks keep each cycle within a fixed set of
        // bits.
        attributes = (attributes + 0x11) & 0xC37;
        flags = (flags + 1) & 0x3F;
    }
    // A 400-character base name is longer than the largest clamped name width of 255, so it is cut
    // in every layout.
    AddTestItem(list, std::string(400, 'L') + ".ext", 0x20);
    const std::array<int, 12> bits = {0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x2000};
    std::vector<std::unique_ptr<ZQRender>> renders;
    renders.push_back(std::make_unique<ZQRender>());
    renders.push_back(std::make_unique<ZQRenderNTFS>());
    renders.push_back(std::make_unique<ZQRenderArchive>());
    renders.push_back(std::make_unique<ZQRenderFileTray>());
    std::string line;
    int failures = 0;
    // No new subset starts once five lines have failed. This keeps the failure output short; the
    // subset in progress still finishes.
    for (std::uint32_t subset = 0; subset < (1u << bits.size()) && failures < 5; ++subset) {
        int info = 0;
        for (std::size_t b = 0; b < bits.size(); ++b)
            info |= (subset & (1u << b)) ? bits[b] : 0;
        for (int mode = 0; mode <= 2; ++mode) {
            // Adding mode before taking the remainder gives each subset three different renderers.
            auto& render = *renders[(subset + static_cast<std::uint32_t>(mode)) % renders.size()];
            render.SetList(&list);
            // With the subset number, the name width cycles over 9..15 and the extension width
            // over 0..4.
            FileInfoColumns record{info, mode, 9 + static_cast<int>(subset % 7), static_cast<int>(subset % 5)};
            const int width = render.Layout(record);
            // RenderLine gets the two-row flag the layout implies, and only two-row layouts are
            // asked for the second row.
            const bool twoRow = render.LinesPerItem() == 2;
            for (int i = 0; i < list.GetCount(); ++i) {
                render.RenderLine(i, line, twoRow);
                if (ZQTextWidth::Columns(line) != width) {
                    ADD_FAILURE() << "flags " << info << " mode " << mode << " item " << i << ": [" << line << "]";
                    ++failures;
                }
                if (twoRow) {
                    render.RenderItem(i, line);
                    EXPECT_EQ(ZQTextWidth::Columns(line), width) << line;
                }
            }
        }
    }
}

// Covers both name layouts with every name width 8..40 and extension width 0..12 in mode 1. Every
// line in both row forms must match the layout width, and ASSERT stops at the first mismatch.
TEST(ZQRenderTest, EveryNameWidthKeepsTheGrid)
{
    ZQTestFileList list;
    for (const char* name : kAwkwardNames)
        AddTestItem(list, name);
    ZQRender render;
    render.SetList(&list);
    std::string line;
    for (int flags : {0x4 | kNoClamp, 0x4 | 0x8 | kNoClamp}) {
        for (int nameWidth = 8; nameWidth <= 40; ++nameWidth) {
            for (int extensionWidth = 0; extensionWidth <= 12; ++extensionWidth) {
                FileInfoColumns record{flags, 1, nameWidth, extensionWidth};
                const int width = render.Layout(record);
                for (int i = 0; i < list.GetCount(); ++i) {
                    for (bool twoRow : {false, true}) {
                        render.RenderLine(i, line, twoRow);
                        ASSERT_EQ(ZQTextWidth::Columns(line), width)
                            << "flags " << flags << " N " << nameWidth << " E " << extensionWidth << ": [" << line
                            << "]";
                    }
                }
            }
        }
    }
}

}  // namespace
