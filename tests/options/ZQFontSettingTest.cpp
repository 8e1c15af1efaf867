/*
 * Tests how ZQFontSetting loads and saves a font record under one profile section, each case in a
 * private home so the store starts empty. The cases cover the defaults when no size is stored, a
 * save and load round trip, and how face names longer than the record allows are cut.
 */
#include "options/ZQFontSetting.h"

#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kSection = "Options\\Screen\\View0\\FF";

TEST(ZQFontSettingTest, MissingSizeGivesHeight14AndFalse)
{
    ZQPrivateHome home;
    ZQFontSetting font;
    // A nonzero charset set before the load shows the load clears the whole record first.
    font.logFont.lfCharSet = 128;
    // Without FontSize the load returns false but still fills in the defaults.
    EXPECT_FALSE(font.LoadFontSetting(kSection));
    EXPECT_EQ(font.logFont.lfHeight, 14);
    EXPECT_EQ(font.logFont.lfWeight, 200);
    EXPECT_EQ(font.logFont.lfItalic, 0);
    EXPECT_EQ(font.logFont.lfFaceName, "ＭＳ ゴシック");
    EXPECT_EQ(font.logFont.lfCharSet, 0) << "the record is cleared first";

    // Once FontSize exists, the same object loads true and takes the stored height, negative sign
    // included.
    plat::WriteProfileInt(kSection, "FontSize", -13);
    EXPECT_TRUE(font.LoadFontSetting(kSection));
    EXPECT_EQ(font.logFont.lfHeight, -13);
}

TEST(ZQFontSettingTest, SaveAndLoadRoundTrip)
{
    ZQPrivateHome home;
    ZQFontSetting font;
    font.logFont.lfFaceName = "IPAGothic";
    font.logFont.lfHeight = 16;
    font.logFont.lfWeight = 700;
    font.logFont.lfItalic = 1;
    font.SaveFontSetting(kSection);
    ZQFontSetting loaded;
    EXPECT_TRUE(loaded.LoadFontSetting(kSection));
    EXPECT_EQ(loaded.logFont.lfFaceName, "IPAGothic");
    EXPECT_EQ(loaded.logFont.lfHeight, 16);
    EXPECT_EQ(loaded.logFont.lfWeight, 700);
    EXPECT_EQ(loaded.logFont.lfItalic, 1);
}

TEST(ZQFontSettingTest, LongFaceNamesAreCutAtACharacterBoundary)
{
    struct Row {
        std::string stored;
        std::string loaded;
    };
    // Face names keep at most 31 bytes, and a character that would straddle the limit is dropped
    // whole. For example, "a" plus sixteen wide characters is 33 bytes, which is cut to "a" plus
    // fifteen, or 31 bytes. The 32 half-width kana are one byte each and lose only the last one.
    const Row rows[] = {
        {std::string(31, 'F'), std::string(31, 'F')},
        {std::string(40, 'F'), std::string(31, 'F')},
        // Sixteen double-width characters are 32 bytes in the system's
        // code page: the last one does not fit and is left out whole.
        {"ああああああああああああああああ", "あああああああああああああああ"},
        {"aああああああああああああああああ", "aあああああああああああああああ"},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        // Each row gets a fresh private home so no earlier row's entry is read.
        ZQPrivateHome home;
        plat::WriteProfileString(kSection, "FontName", row.stored);
        ZQFontSetting font;
        font.LoadFontSetting(kSection);
        EXPECT_EQ(font.logFont.lfFaceName, row.loaded);
    }
}

}  // namespace
