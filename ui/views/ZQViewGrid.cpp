/*
 * Derives the whole page layout from the given sizes in one pass, in Compute. Every divisor is
 * clamped to at least 1, so no later division is by zero. HitTest, ItemRect and IsMarkArea only
 * read the stored figures.
 */
#include "ui/views/ZQViewGrid.h"

#include <algorithm>

namespace {

// Rounds up for a positive b: 25 items in 10 rows need 3 columns.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

}  // namespace

bool ZQViewGrid::Compute(const ZQViewGridInput& input)
{
    const int oldFirst = m_first;
    m_charWidth = std::max(input.charWidth, 1);
    m_charHeight = std::max(input.charHeight, 1);
    m_lineLength = std::max(input.lineWidth, 1);
    m_columnWidth = m_lineLength * m_charWidth;
    m_rowHeight = std::max(input.linesPerItem * m_charHeight, 1);
    m_rows = std::max(input.clientHeight / m_rowHeight, 1);
    m_visibleColumns = std::max(input.clientWidth / m_columnWidth, 1);

    m_listed = std::max(input.listed, 0);
    const int totalColumns = CeilDiv(m_listed, m_rows);
    m_pages = CeilDiv(totalColumns, m_visibleColumns);

    // The page is the one holding the cursor. With 10 rows, 3 visible columns, 100 listed and
    // cursor 47, the page is 1, first is 30, last of page is 59 and the draw limit is 69.
    const int cursor = std::clamp(input.cursor, 0, std::max(m_listed - 1, 0));
    m_itemsPerPage = m_rows * m_visibleColumns;
    m_page = cursor / m_itemsPerPage;
    m_first = m_itemsPerPage * m_page;
    m_lastOfPage = std::min(m_first + m_itemsPerPage - 1, m_listed - 1);
    // The draw limit reaches one more column of m_rows items, capped at the last item. With
    // nothing listed, both limits stay -1.
    m_drawLimit = std::min(m_lastOfPage + m_rows, m_listed - 1);
    return m_first != oldFirst;
}

int ZQViewGrid::HitTest(int x, int y) const
{
    if (x < 0 || y < 0 || y >= m_rows * m_rowHeight)
        return -1;
    // The arithmetic is done in long long so that a far x cannot overflow int.
    const long long index =
        m_first + static_cast<long long>(x / m_columnWidth) * m_rows + y / m_rowHeight;
    return index <= m_drawLimit ? static_cast<int>(index) : -1;
}

QRect ZQViewGrid::ItemRect(int index) const
{
    const int k = index - m_first;
    return QRect((k / m_rows) * m_columnWidth, (k % m_rows) * m_rowHeight, m_columnWidth, m_rowHeight);
}

bool ZQViewGrid::IsMarkArea(int x) const
{
    return x >= 0 && x % m_columnWidth < 2 * m_charWidth;
}
