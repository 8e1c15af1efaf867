/*
 * Tests ZQViewColors: which text colour an item's attributes and extension colour lead to, how the
 * cursor swaps foreground and background, and how two colours are averaged channel by channel.
 */
#include "ui/views/ZQViewColors.h"

#include "filelist/ZQFileItem.h"

#include <gtest/gtest.h>

namespace {

// Given to items as their extension colour in the rows that ask for one.
constexpr plat::DWORD kExtension = 0x123456;

TEST(ZQViewColorsTest, TextColourOfAnItem)
{
    using plat::FILE_ATTRIBUTE_DIRECTORY;
    using plat::FILE_ATTRIBUTE_HIDDEN;
    using plat::FILE_ATTRIBUTE_READONLY;
    using plat::FILE_ATTRIBUTE_SYSTEM;
    const ZQViewColors colors;
    struct Row {
        const char* name;
        plat::DWORD attributes;
        bool extensionColour;
        plat::DWORD expected;
    };
    // The rows fix an order of precedence: system over hidden, hidden over read-only, read-only
    // over directory, and directory over plain. The archive bit alone stays plain. An extension
    // colour applies to plain files only; directories and hidden files keep their own colour.
    const Row rows[] = {
        {"plain file", 0, false, colors.normal},
        {"archive bit alone", plat::FILE_ATTRIBUTE_ARCHIVE, false, colors.normal},
        {"directory", FILE_ATTRIBUTE_DIRECTORY, false, colors.directory},
        {"read-only file", FILE_ATTRIBUTE_READONLY, false, colors.readOnly},
        {"read-only directory", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, false, colors.readOnly},
        {"hidden directory", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, false, colors.hidden},
        {"hidden read-only", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, false, colors.hidden},
        {"system and hidden", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, false, colors.system},
        {"plain file with an extension colour", 0, true, kExtension},
        {"directory with an extension colour", FILE_ATTRIBUTE_DIRECTORY, true, colors.directory},
        {"hidden file with an extension colour", FILE_ATTRIBUTE_HIDDEN, true, colors.hidden},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQFileItem item;
        item.SetName("name.txt");
        item.SetAttributes(row.attributes);
        if (row.extensionColour)
            item.SetColor(kExtension);
        EXPECT_EQ(colors.TextColor(item), row.expected);
    }
}

TEST(ZQViewColorsTest, BackgroundAndTheInvertedCursor)
{
    const ZQViewColors colors;
    ZQFileItem item;
    item.SetName("readme.txt");
    // The second argument picks back or virtualBack as the background, and a true third argument
    // swaps text and background.
    EXPECT_EQ(colors.ItemColors(item, true, false), (ZQItemColors{colors.normal, colors.back}));
    EXPECT_EQ(colors.ItemColors(item, false, false), (ZQItemColors{colors.normal, colors.virtualBack}));
    EXPECT_EQ(colors.ItemColors(item, true, true), (ZQItemColors{colors.back, colors.normal}));
    EXPECT_EQ(colors.ItemColors(item, false, true), (ZQItemColors{colors.virtualBack, colors.normal}));
}

TEST(ZQViewColorsTest, SecondRowColourAveragesEachChannel)
{
    struct Row {
        plat::DWORD a, b, expected;
    };
    // Each channel is halved after adding, with the remainder dropped: 0xFF + 0x00 gives 0x7F, and
    // 0x80 + 0x00 gives 0x40. Both argument orders are checked, so the result must not depend on
    // order.
    const Row rows[] = {
        {0xFFFFFF, 0x000000, 0x7F7F7F},
        {0x0000FF, 0x00FF00, 0x007F7F},
        {0x00FFFF, 0x800000, 0x407F7F},
        {0x102030, 0x102030, 0x102030},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(ZQViewColors::Average(row.a, row.b), row.expected);
        EXPECT_EQ(ZQViewColors::Average(row.b, row.a), row.expected);
    }
}

}  // namespace
