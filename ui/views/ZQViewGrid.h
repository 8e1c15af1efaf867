#pragma once
// The grid of a file view: items laid out column by column in rows of
// equal height and columns of equal width, a page being the whole columns
// that fit the client area. Pure arithmetic on the sizes it is given, so
// that the paint, the mouse and the scroll bar share one computation.
//
// The page shows its items, and where the client area leaves room for part
// of one more column, the items of that column as well (up to the drawing
// limit). A value type.

#include <QPoint>
#include <QRect>

struct ZQViewGridInput {
    /// The renderer's line width in characters.
    int lineWidth = 1;
    int charWidth = 1;
    int charHeight = 1;
    /// Text rows per item: 1, or 2 for archives and file trays.
    int linesPerItem = 1;
    int clientWidth = 0;
    int clientHeight = 0;
    /// Items outside the sort stack.
    int listed = 0;
    int cursor = 0;
};

class ZQViewGrid {
public:
    /// Recomputes every figure from `input`; true when the first index of
    /// the page changed.
    bool Compute(const ZQViewGridInput& input);

    /// The item under the client point, or -1: outside the page's items,
    /// left of or above the client area, or in the band below the last
    /// whole row (which belongs to no row).
    int HitTest(int x, int y) const;
    int HitTest(const QPoint& point) const { return HitTest(point.x(), point.y()); }
    /// The rectangle of item `index` of the page: one column width by one
    /// row height. Meaningful for the indexes first … drawing limit.
    QRect ItemRect(int index) const;
    /// The point lies in the mark cells of its column: its first two
    /// characters.
    bool IsMarkArea(int x) const;
    /// The index lies within first … drawing limit.
    bool IsOnPage(int index) const { return index >= m_first && index <= m_drawLimit; }

    int LineLength() const { return m_lineLength; }
    int ColumnWidth() const { return m_columnWidth; }
    int RowHeight() const { return m_rowHeight; }
    int CharWidth() const { return m_charWidth; }
    int CharHeight() const { return m_charHeight; }
    int Rows() const { return m_rows; }
    int VisibleColumns() const { return m_visibleColumns; }
    int Pages() const { return m_pages; }
    int Page() const { return m_page; }
    int ItemsPerPage() const { return m_itemsPerPage; }
    int First() const { return m_first; }
    int LastOfPage() const { return m_lastOfPage; }
    /// The last item drawn: the page's last, or that of the partly visible
    /// column after it.
    int DrawLimit() const { return m_drawLimit; }
    int Listed() const { return m_listed; }

private:
    int m_lineLength = 1;
    int m_columnWidth = 1;
    int m_rowHeight = 1;
    int m_charWidth = 1;
    int m_charHeight = 1;
    int m_rows = 1;
    int m_visibleColumns = 1;
    int m_pages = 0;
    int m_page = 0;
    int m_itemsPerPage = 1;
    int m_first = 0;
    int m_lastOfPage = -1;
    int m_drawLimit = -1;
    int m_listed = 0;
};
