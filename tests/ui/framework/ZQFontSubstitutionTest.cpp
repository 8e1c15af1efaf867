/*
 * Tests the substitution that maps Windows Japanese face names to installed families. FamilyFor
 * maps a name and passes unknown names through unchanged. FontFor builds a QFont from a log-font
 * record. Install runs once per suite, before any test, so Qt's own font matching also finds the
 * substitutes. The fixed face is checked on a half-width and full-width grid at three heights, and
 * the proportional face only for widths that differ.
 */
#include "ui/framework/ZQFontSubstitution.h"

#include "options/ZQFontSetting.h"
#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

namespace {

class ZQFontSubstitutionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureTestApplication();
        ZQFontSubstitution::Install();
    }

    static ZQLogFont LogFont(const std::string& face, int height)
    {
        ZQLogFont logFont;
        logFont.lfFaceName = face;
        logFont.lfHeight = height;
        logFont.lfWeight = 200;
        return logFont;
    }
};

TEST_F(ZQFontSubstitutionTest, WindowsJapaneseFacesStandForIpaFonts)
{
    const struct {
        const char* face;
        const char* family;
    } rows[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"IPAGothic", "IPAGothic"},
        {"Some Other Face", "Some Other Face"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.face);
        EXPECT_EQ(ZQFontSubstitution::FamilyFor(row.face), row.family);
    }
    // Qt's own font matching finds the substitute too.
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("ＭＳ ゴシック"))).family(), "IPAGothic");
}

TEST_F(ZQFontSubstitutionTest, FixedFontKeepsTheHalfAndFullWidthGrid)
{
    // A negative height is included: the expected pixel size is its absolute value, so -16 gives
    // 16 like 16 would.
    for (int height : {14, -16, 18}) {
        SCOPED_TRACE(height);
        const QFont font = ZQFontSubstitution::FontFor(LogFont("ＭＳ ゴシック", height));
        EXPECT_EQ(QFontInfo(font).family(), "IPAGothic");
        EXPECT_EQ(font.pixelSize(), std::abs(height));
        const QFontMetrics metrics(font);
        const int half = metrics.horizontalAdvance(QLatin1Char('A'));
        EXPECT_GT(half, 0);
        for (const char* text : {"i", "W", "ｱ", "1"})
            EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(text)), half) << text;
        for (const char* text : {"あ", "漢", "Ａ", "★"})
            EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(text)), 2 * half) << text;
        // Worked count: "ab" is 2 halves, the two kanji are 2 fulls or 4 halves, and ".txt" is 4
        // halves, so 2 + 4 + 4 = 10 half widths.
        EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("ab漢字.txt")), 10 * half);
    }
}

TEST_F(ZQFontSubstitutionTest, ProportionalGothicIsProportional)
{
    const QFontMetrics metrics(ZQFontSubstitution::FontFor(LogFont("ＭＳ Ｐゴシック", 16)));
    EXPECT_LT(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
}

}  // namespace
