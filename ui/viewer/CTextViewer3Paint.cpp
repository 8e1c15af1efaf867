// CTextViewer3: painting the visible rows from laid-out lines.

#include "ui/viewer/CTextViewer3.h"

#include "ui/framework/ZQColorRef.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A page or so of laid-out lines is kept; more are dropped together.
constexpr std::size_t kMaxLayouts = 512;

// The caret's width in pixels.
constexpr int kCaretWidth = 4;

// Drawn in the control colour just after a line's text: the first where a source line ends, the
// second on the end-of-file line.
constexpr const char* kLineEndMark = "↓";
constexpr const char* kEndOfFileMark = "[EOF]";

}  // namespace

// Rows are painted first, then the left margin over them, then the caret. The caret is XORed with
// white, so it inverts what lies beneath it, and is drawn only while the area has focus.
void CTextViewer3::PaintArea(QPaintEvent* event)
{
    QPainter painter(m_area);
    const QRect clip = event->rect();
    DrawLines(painter, clip);
    // The left margin keeps the caret off the window's edge.
    painter.fillRect(QRect(0, 0, m_cells.CharWidth(), m_area->height()), ToQColor(m_backColor));
    if (m_area->hasFocus()) {
        const QRect caret = CaretRect();
        if (caret.intersects(m_area->rect())) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(caret, Qt::white);
        }
    }
}

void CTextViewer3::DrawLines(QPainter& painter, const QRect& clip)
{
    const int height = m_cells.CharHeight();
    // One extra row covers a partly visible bottom row: 100 / 16 + 1 = 7 rows. Only the rows that
    // meet the clip are painted.
    const int rows = m_area->height() / height + 1;
    for (int row = 0; row < rows; ++row) {
        if (QRect(0, row * height, m_area->width(), height).intersects(clip))
            DrawRow(painter, row);
    }
}

void CTextViewer3::DrawRow(QPainter& painter, int row)
{
    const int width = m_cells.CharWidth();
    const int height = m_cells.CharHeight();
    const std::int64_t line = m_cursor.GetTop() + row;
    const QRect rowRect(0, row * height, m_area->width(), height);
    const QColor text = ToQColor(m_textColor);
    const QColor back = ToQColor(m_backColor);
    // Each row is filled first, so rows past the last line come out empty.
    painter.fillRect(rowRect, back);
    if (line >= m_model.GetLineCount())
        return;

    const ZQCellLine& layout = LayoutOf(line);
    const QPoint origin(width, rowRect.top());
    m_cells.Draw(painter, origin, layout, text);
    std::size_t from = 0;
    std::size_t to = 0;
    // A selection shows in inverse: the selected cells are filled with the text colour, then the
    // text is drawn again in the background colour, clipped to them. The range's ends go through
    // CellOf so that they line up with the laid-out cells.
    if (m_cursor.SelectedRange(line, from, to)) {
        const std::string_view lineText = m_model.GetLine(line);
        const int left = ZQTextViewerCursor::CellOf(lineText, static_cast<int>(from));
        const int right = ZQTextViewerCursor::CellOf(lineText, static_cast<int>(to));
        const QRect selected(origin.x() + left * width, rowRect.top(), (right - left) * width, height);
        painter.fillRect(selected, text);
        painter.save();
        painter.setClipRect(selected);
        m_cells.Draw(painter, origin, layout, back);
        painter.restore();
    }

    const QPoint after(origin.x() + layout.columns * width, rowRect.top());
    const QColor control = ToQColor(m_ctrlColor);
    if (m_model.EndsSourceLine(line)) {
        const ZQCellLine mark = m_cells.Layout(kLineEndMark);
        // The line-end mark is highlighted too when the selection takes in the line's end.
        if (m_cursor.SelectsLineEnd(line))
            painter.fillRect(QRect(after, QSize(mark.columns * width, height)), text);
        m_cells.Draw(painter, after, mark, control);
    } else if (m_model.IsEndOfFileLine(line)) {
        m_cells.Draw(painter, after, m_cells.Layout(kEndOfFileMark), control);
    }
    // The cursor's line is underlined by a one-pixel line at the row's bottom.
    if (line == m_cursor.GetLine())
        painter.fillRect(QRect(rowRect.left(), rowRect.bottom(), rowRect.width(), 1), text);
}

// Layouts are cached by line number. Once 512 are held, the whole cache is cleared rather than a
// single entry dropped.
const ZQCellLine& CTextViewer3::LayoutOf(std::int64_t line)
{
    const auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return found->second;
    if (m_layouts.size() >= kMaxLayouts)
        m_layouts.clear();
    return m_layouts.emplace(line, m_cells.Layout(m_model.GetLine(line))).first->second;
}

void CTextViewer3::DropLayoutsFrom(std::int64_t line)
{
    // Drops the cached layouts of `line` and all later lines, so that they are laid out again on
    // the next paint.
    std::erase_if(m_layouts, [line](const auto& entry) { return entry.first >= line; });
}

QRect CTextViewer3::CaretRect() const
{
    // The column becomes a cell through CellOf, and the margin is added to x. The row is clamped,
    // so a cursor far off the page gives a rectangle just outside the area, which PaintArea then
    // skips.
    const int cell = ZQTextViewerCursor::CellOf(m_model.GetLine(m_cursor.GetLine()), m_cursor.GetColumn());
    // The cursor's row, held near the page: a cursor far from it stays
    // off it.
    const auto row = static_cast<int>(std::clamp<std::int64_t>(m_cursor.GetLine() - m_cursor.GetTop(), -1,
                                                               m_area->height() / std::max(m_cells.CharHeight(), 1) + 1));
    return QRect(cell * m_cells.CharWidth() + m_cells.CharWidth(), row * m_cells.CharHeight(), kCaretWidth,
                 m_cells.CharHeight());
}

void CTextViewer3::OnResize()
{
    // The page is one row less than the rows that fit in full: 100 / 16 - 1 = 5. ScrollTo then
    // applies the current top again under the new page size.
    m_cursor.SetPageSize(m_area->height() / std::max(m_cells.CharHeight(), 1) - 1);
    m_cursor.ScrollTo(m_cursor.GetTop());
    UpdateScrollBar();
}
