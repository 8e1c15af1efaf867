#include "ui/views/ZQCellText.h"

#include "tests/app/ZQTestApplication.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <string>

namespace {

/// The rightmost pixel column with ink; -1 when there is none.
int RightmostInk(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != Qt::white)
                return x;
    return -1;
}

}  // namespace

// A character the cell font lacks is drawn by a fallback font, whose glyph
// may be wider than the cells the character owns (a replacement mark, a
// missing-glyph box): it is narrowed into them instead of covering the
// next character.
TEST(ZQCellTextTest, CharactersTheFontLacksStayInTheirCells)
{
    EnsureTestApplication();
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(16);
    ZQCellText cells;
    cells.SetFont(font);
    const int width = cells.CharWidth();
    struct Row {
        const char* what;
        std::string text;
        int columns;
    };
    const Row rows[] = {
        {"replacement mark", "\xEF\xBF\xBD", 1},
        {"private-use character", "\xEF\x80\xBA", 1},
        {"after a letter", "a\xEF\xBF\xBD", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ZQCellLine line = cells.Layout(row.text);
        ASSERT_EQ(line.columns, row.columns);
        ASSERT_FALSE(line.fallbacks.empty()) << "the font has it; pick another character";
        QImage image(4 * width, cells.CharHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        cells.Draw(painter, QPoint(0, 0), line, Qt::black);
        painter.end();
        const int right = RightmostInk(image);
        EXPECT_GE(right, (row.columns - 1) * width) << "drawn at all";
        EXPECT_LT(right, row.columns * width);
    }
}
