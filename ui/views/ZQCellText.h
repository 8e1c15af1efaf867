#pragma once
// Fixed-width text laid out into character cells: every character starts
// at its column times the cell width, a wide character taking two cells,
// whatever advance the font or a fallback font would give it. Characters
// the font has are drawn as one glyph run; the few it lacks are drawn one
// by one in their cells through Qt's font fallback, narrowed to fit where
// the fallback glyph is wider, so they never shift or cover the characters
// after them. A layout is made once per text and drawn
// many times. User-interface thread only.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <string_view>
#include <vector>

class QColor;
class QPainter;
class QPoint;

/// A character the font lacks, drawn on its own in its cells.
struct ZQCellFallback {
    /// Where its first cell starts (on the base line).
    QPointF cell;
    QString character;
    /// Horizontal scale that fits its glyph into its cells (1: it fits).
    qreal squeeze = 1;
};

/// One text laid out into cells.
struct ZQCellLine {
    /// Display columns of the text.
    int columns = 0;
    QGlyphRun glyphs;
    std::vector<ZQCellFallback> fallbacks;
};

class ZQCellText {
public:
    /// Takes `font` and measures its cell: the average character width and
    /// the character height.
    void SetFont(const QFont& font);
    const QFont& GetFont() const { return m_font; }
    int CharWidth() const { return m_charWidth; }
    int CharHeight() const { return m_charHeight; }

    ZQCellLine Layout(std::string_view text) const;
    /// Draws `line` in `color` with the top-left corner of its first cell at `topLeft`.
    void Draw(QPainter& painter, const QPoint& topLeft, const ZQCellLine& line, const QColor& color) const;

private:
    void PlaceChar(std::string_view piece, const QPointF& cell, QList<quint32>& indexes, QList<QPointF>& positions,
                   std::vector<ZQCellFallback>& fallbacks) const;

    QFont m_font;
    QRawFont m_raw;
    int m_charWidth = 1;
    int m_charHeight = 1;
    int m_ascent = 0;
};
