/*
 * Lays text out into fixed character cells and draws it. SetFont stores the font, a raw font and
 * the cell size and ascent. Layout walks the UTF-8 text one whole character at a time and hands
 * each non-blank one to PlaceChar, which puts it either into the glyph run or into the fallback
 * list. Draw paints the run in one call, then each fallback with the ordinary font. SetFont must
 * come before Layout, since every position and glyph index comes from what it stores.
 */
#include "ui/views/ZQCellText.h"

#include "common/text/ZQTextWidth.h"
#include "ui/framework/ZQFontObject.h"

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace {

// Turns one character's UTF-8 bytes into a QString: a single ASCII byte is built directly, and
// anything else is decoded as UTF-8.
QString CharText(std::string_view piece)
{
    if (piece.size() == 1 && static_cast<unsigned char>(piece[0]) < 0x80)
        return QString(QChar(piece[0]));
    return QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
}

}  // namespace

void ZQCellText::SetFont(const QFont& font)
{
    m_font = font;
    // The raw font supplies the glyph indexes for the run; when it is not valid, every character
    // takes the fallback path.
    m_raw = QRawFont::fromFont(font);
    const QSize cell = GetFontCharSize(font);
    m_charWidth = cell.width();
    m_charHeight = cell.height();
    // Positions are base-line points, so each character's y is the ascent below the cell's top.
    m_ascent = QFontMetrics(font).ascent();
}

ZQCellLine ZQCellText::Layout(std::string_view text) const
{
    ZQCellLine line;
    QList<quint32> indexes;
    QList<QPointF> positions;
    int column = 0;
    // NextChar gives the offset after the character at offset. With a 10-pixel cell, 'a', a
    // two-column character and 'b' land at x 0, 10 and 30.
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t next = ZQTextWidth::NextChar(text, offset);
        const std::string_view piece = text.substr(offset, next - offset);
        // Blanks draw nothing; the padded columns are mostly blanks.
        if (piece != " ")
            PlaceChar(piece, QPointF(column * m_charWidth, m_ascent), indexes, positions, line.fallbacks);
        column += ZQTextWidth::Columns(piece);
        offset = next;
    }
    // Blanks are counted too, so trailing blanks still widen the line.
    line.columns = column;
    line.glyphs.setRawFont(m_raw);
    line.glyphs.setGlyphIndexes(indexes);
    line.glyphs.setPositions(positions);
    return line;
}

void ZQCellText::PlaceChar(std::string_view piece, const QPointF& cell, QList<quint32>& indexes,
                           QList<QPointF>& positions, std::vector<ZQCellFallback>& fallbacks) const
{
    const QString character = CharText(piece);
    quint32 glyph = 0;
    int count = 1;
    // Glyph 0 means the font lacks the character, so a failed lookup, an invalid raw font or a
    // character needing more than one glyph all go to the fallback list.
    if (!m_raw.isValid() ||
        !m_raw.glyphIndexesForChars(character.constData(), static_cast<int>(character.size()), &glyph, &count) ||
        count != 1)
        glyph = 0;
    if (glyph != 0) {
        indexes.append(glyph);
        positions.append(cell);
        return;
    }
    // A fallback font's glyph may be wider than the cells the character
    // owns (a replacement mark, a missing-glyph box); it is narrowed rather
    // than left to cover the next character.
    const qreal room = ZQTextWidth::Columns(piece) * m_charWidth;
    // A two-column character with 8-pixel cells has room 16. A fallback advance of 20 gives
    // squeeze 0.8, and one of 12 keeps 1.
    const qreal advance = QFontMetricsF(m_font).horizontalAdvance(character);
    fallbacks.push_back({cell, character, advance > room ? room / advance : 1});
}

void ZQCellText::Draw(QPainter& painter, const QPoint& topLeft, const ZQCellLine& line, const QColor& color) const
{
    painter.setPen(color);
    // The run is skipped when it is empty, for example a line of only blanks or only fallbacks.
    if (!line.glyphs.glyphIndexes().isEmpty())
        painter.drawGlyphRun(topLeft, line.glyphs);
    if (line.fallbacks.empty())
        return;
    // Fallbacks use the QFont rather than the raw font, so that Qt can pick another font that has
    // the character.
    painter.setFont(m_font);
    for (const ZQCellFallback& fallback : line.fallbacks) {
        if (fallback.squeeze == 1) {
            painter.drawText(fallback.cell + topLeft, fallback.character);
            continue;
        }
        // save and restore keep the translate and scale from reaching the next fallback or the
        // caller's painter.
        painter.save();
        painter.translate(fallback.cell + topLeft);
        painter.scale(fallback.squeeze, 1);
        painter.drawText(QPointF(0, 0), fallback.character);
        painter.restore();
    }
}
