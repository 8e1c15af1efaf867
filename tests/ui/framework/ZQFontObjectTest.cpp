/*
 * Builds a font object from a log-font record and checks the result, including which fields of the
 * record are replaced after creation and the font's substituted family, pixel size and italic. It
 * also checks that a cell is narrower than it is tall. HasFont is false before
 * CreateFontFromSetting and false again after DeleteFontObject, so the font exists only between
 * those two calls.
 */
#include "ui/framework/ZQFontObject.h"

#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace {

TEST(ZQFontObjectTest, TheFontIsMadeFromTheRecordWithTheSystemsDefaults)
{
    EnsureTestApplication();
    ZQFontObject font;
    EXPECT_FALSE(font.HasFont());
    font.setting.logFont.lfFaceName = "ＭＳ ゴシック";
    font.setting.logFont.lfHeight = 20;
    font.setting.logFont.lfWeight = 700;
    font.setting.logFont.lfItalic = 1;
    // The pitch-and-family and quality values set here are not kept: after creation both are
    // expected to read 0.
    font.setting.logFont.lfPitchAndFamily = 0x31;
    font.setting.logFont.lfQuality = 4;

    font.CreateFontFromSetting();
    ASSERT_TRUE(font.HasFont());
    EXPECT_EQ(font.setting.logFont.lfCharSet, 1);
    EXPECT_EQ(font.setting.logFont.lfOutPrecision, 5);
    EXPECT_EQ(font.setting.logFont.lfPitchAndFamily, 0);
    EXPECT_EQ(font.setting.logFont.lfQuality, 0);
    EXPECT_EQ(QFontInfo(font.GetFont()).family().toStdString(), "IPAGothic");
    EXPECT_EQ(font.GetFont().pixelSize(), 20);
    EXPECT_TRUE(font.GetFont().italic());

    // Half-width cells of a 20-pixel fixed font: about half as wide as high.
    const QSize cell = GetFontCharSize(font.GetFont());
    EXPECT_GE(cell.height(), 20);
    EXPECT_GT(cell.width(), 5);
    EXPECT_LT(cell.width(), cell.height());

    font.DeleteFontObject();
    EXPECT_FALSE(font.HasFont());
}

}  // namespace
