/*
 * Keeps the viewer's cursor, top line and selection as byte positions in the model's display
 * lines, and sends events to the optional sink as moves run. Each line change goes through
 * SetCursorLine, which clamps the line to 0..LastLine and moves the column forward onto a UTF-8
 * character start. MoveLines and PlaceAtCell turn display cells back into byte columns with CellOf
 * and ColumnAtCell. The selection is an anchor and an end in either order, and Ordered puts them
 * in text order for SelectedRange, SelectsLineEnd and SelectedText.
 */
#include "viewermodel/ZQTextViewerCursor.h"

#include "common/text/ZQTextWidth.h"
#include "viewermodel/ZQTextViewerEvents.h"
#include "viewermodel/ZQTextViewerModel.h"
#include "viewermodel/ZQTextViewerState.h"

#include <algorithm>

namespace {

bool IsContinuation(std::string_view text, std::size_t offset)
{
    // UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 gives 0x80; an offset at
    // or past the end is not a continuation, which stops the loop in SetCursorLine.
    return offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80;
}

int Length(std::string_view text)
{
    return static_cast<int>(text.size());
}

bool Before(const ZQTextPoint& a, const ZQTextPoint& b)
{
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace

void ZQTextViewerCursor::Reset()
{
    m_line = 0;
    m_column = 0;
    m_top = 0;
    m_selecting = false;
    m_anchor = {};
    m_end = {};
}

void ZQTextViewerCursor::SetPageSize(int lines)
{
    m_pageSize = std::max(lines, 1);
}

void ZQTextViewerCursor::SetCursorLine(std::int64_t line, int column)
{
    const std::int64_t last = LastLine();
    if (line < 0) {
        RaiseEdge(ZQ_EDGE_TOP);
        line = 0;
    } else if (line > last) {
        RaiseEdge(ZQ_EDGE_BOTTOM);
        line = last;
    }
    m_line = line;
    const std::string_view text = LineText(line);
    // Column 2 in "aあb" (あ takes bytes 1 to 3) is clamped to 0..5, then moved forward over the
    // continuation bytes to 4.
    auto offset = static_cast<std::size_t>(std::clamp(column, 0, Length(text)));
    while (IsContinuation(text, offset))
        ++offset;
    m_column = static_cast<int>(offset);
    ZQTextViewerState::SetCurrentLineText(std::string(text));
}

void ZQTextViewerCursor::MoveLines(std::int64_t delta)
{
    // The cell is measured on the old line before the move; at byte 4 of "aあb" it is 3, which
    // becomes byte 3 of a next line "abcdef".
    const int cell = CellOf(LineText(m_line), m_column);
    SetCursorLine(m_line + delta, 0);
    m_column = ColumnAtCell(LineText(m_line), cell);
}

void ZQTextViewerCursor::MoveLeft()
{
    const std::int64_t oldLine = m_line;
    const int oldColumn = m_column;
    if (oldColumn == 0) {
        SetCursorLine(oldLine - 1, 0);
        m_column = m_line != oldLine ? Length(LineText(m_line)) : 0;
        RaiseEdge(ZQ_EDGE_LEFT);
    } else {
        m_column = static_cast<int>(ZQTextWidth::PrevChar(LineText(m_line), static_cast<std::size_t>(oldColumn)));
    }
    // The character is reported only when the line did not change, so at the very start of the
    // file the empty text substr(0, 0) is sent.
    if (m_line == oldLine)
        RaiseChar(LineText(m_line).substr(static_cast<std::size_t>(m_column),
                                          static_cast<std::size_t>(oldColumn - m_column)));
}

void ZQTextViewerCursor::MoveRight()
{
    const std::int64_t oldLine = m_line;
    const int oldColumn = m_column;
    const std::string_view oldText = LineText(oldLine);
    if (oldColumn >= Length(oldText)) {
        SetCursorLine(oldLine + 1, oldColumn);
        // On the last line, SetCursorLine clamps the line back and raises ZQ_EDGE_BOTTOM, and the
        // column stays at the line's end.
        m_column = m_line != oldLine ? 0 : Length(oldText);
        RaiseEdge(ZQ_EDGE_RIGHT);
    } else {
        m_column = static_cast<int>(ZQTextWidth::NextChar(oldText, static_cast<std::size_t>(oldColumn)));
    }
    if (m_line == oldLine)
        RaiseChar(oldText.substr(static_cast<std::size_t>(oldColumn), static_cast<std::size_t>(m_column - oldColumn)));
}

void ZQTextViewerCursor::MoveToLineStart()
{
    m_column = 0;
}

void ZQTextViewerCursor::MoveToLineEnd()
{
    m_column = Length(LineText(m_line));
}

void ZQTextViewerCursor::MoveToFirstLine()
{
    SetCursorLine(0, 0);
    RaiseEdge(ZQ_EDGE_TOP);
}

void ZQTextViewerCursor::MoveToLastLine()
{
    const std::int64_t last = LastLine();
    SetCursorLine(last, Length(LineText(last)));
    RaiseEdge(ZQ_EDGE_BOTTOM);
}

void ZQTextViewerCursor::PlaceAtCell(std::int64_t line, int cell)
{
    SetCursorLine(line, 0);
    m_column = ColumnAtCell(LineText(m_line), cell);
}

void ZQTextViewerCursor::KeepWithinText()
{
    const std::int64_t last = LastLine();
    // Only the line is checked: a point on a line that still exists keeps its column, and a point
    // beyond the last line goes to the end of the last line.
    const auto within = [&](ZQTextPoint point) {
        return point.line <= last ? point : ZQTextPoint{last, Length(LineText(last))};
    };
    if (m_line > last) {
        m_line = last;
        m_column = Length(LineText(last));
    }
    m_anchor = within(m_anchor);
    m_end = within(m_end);
    // Clamps the top line again against the new, smaller line count.
    ScrollTo(m_top);
}

bool ZQTextViewerCursor::KeepVisible()
{
    std::int64_t top = m_top;
    if (m_line < top)
        top = m_line;
    else if (m_line >= top + m_pageSize)
        top = m_line - m_pageSize + 1;
    return ScrollTo(top);
}

bool ZQTextViewerCursor::ScrollTo(std::int64_t top)
{
    // The upper bound is never below 0: 10 lines with a page of 25 allow only top 0.
    top = std::clamp<std::int64_t>(top, 0, std::max<std::int64_t>(m_model.GetLineCount() - m_pageSize, 0));
    const bool moved = top != m_top;
    m_top = top;
    return moved;
}

void ZQTextViewerCursor::StartSelection(ZQTextPoint at)
{
    m_anchor = at;
    m_end = at;
    m_selecting = true;
}

void ZQTextViewerCursor::ExtendSelectionToCursor()
{
    m_end = GetPosition();
    m_selecting = true;
}

void ZQTextViewerCursor::SelectAll()
{
    m_anchor = {0, 0};
    // The end is one line past the last, so every existing line is selected up to its full length.
    m_end = {m_model.GetLineCount(), 0};
    m_selecting = true;
}

void ZQTextViewerCursor::SelectLine(std::int64_t line)
{
    line = std::clamp<std::int64_t>(line, 0, LastLine());
    m_anchor = {line, 0};
    m_end = {line, Length(LineText(line))};
    m_selecting = true;
}

bool ZQTextViewerCursor::SelectedRange(std::int64_t line, std::size_t& from, std::size_t& to) const
{
    if (!m_selecting)
        return false;
    const auto [first, last] = Ordered();
    if (line < first.line || line > last.line)
        return false;
    const std::size_t length = LineText(line).size();
    // The first line starts at its point's column, the last stops at its column, and middle lines
    // are whole; columns past the text clamp to its length, and an empty range gives false.
    from = line == first.line ? std::min(static_cast<std::size_t>(first.column), length) : 0;
    to = line == last.line ? std::min(static_cast<std::size_t>(last.column), length) : length;
    return from < to;
}

bool ZQTextViewerCursor::SelectsLineEnd(std::int64_t line) const
{
    if (!m_selecting)
        return false;
    const auto [first, last] = Ordered();
    // Line ends are selected only on lines before the last selected line.
    return line >= first.line && line < last.line;
}

std::string ZQTextViewerCursor::SelectedText() const
{
    if (!m_selecting)
        return {};
    const auto [first, last] = Ordered();
    std::string text;
    for (std::int64_t line = first.line; line <= last.line; ++line) {
        std::size_t from = 0;
        std::size_t to = 0;
        if (SelectedRange(line, from, to))
            text.append(LineText(line).substr(from, to - from));
        // A line break is added only where a display line ends its source line, so wrapped pieces
        // join without one.
        if (line < last.line && m_model.EndsSourceLine(line))
            text += '\n';
    }
    return text;
}

int ZQTextViewerCursor::CellOf(std::string_view text, int column)
{
    return ZQTextWidth::Columns(text.substr(0, static_cast<std::size_t>(std::clamp(column, 0, Length(text)))));
}

int ZQTextViewerCursor::ColumnAtCell(std::string_view text, int cell)
{
    std::size_t offset = ZQTextWidth::OffsetOfColumn(text, cell);
    // When fewer cells than `cell` lie before the offset found, the cell falls inside the
    // character there, so the column moves past it.
    if (offset < text.size() && ZQTextWidth::Columns(text.substr(0, offset)) < cell)
        offset = ZQTextWidth::NextChar(text, offset);
    return static_cast<int>(offset);
}

std::string_view ZQTextViewerCursor::LineText(std::int64_t line) const
{
    return m_model.GetLine(line);
}

std::int64_t ZQTextViewerCursor::LastLine() const
{
    // With no lines this is still 0, so the cursor always has a line to stand on.
    return std::max<std::int64_t>(m_model.GetLineCount() - 1, 0);
}

void ZQTextViewerCursor::RaiseEdge(long edge)
{
    // Without a sink, the event is dropped.
    if (m_events)
        m_events->OnCursorReachedEdge(edge);
}

void ZQTextViewerCursor::RaiseChar(std::string_view text)
{
    if (m_events)
        m_events->OnCharNotify(std::string(text));
}

std::pair<ZQTextPoint, ZQTextPoint> ZQTextViewerCursor::Ordered() const
{
    // Equal points count as anchor first.
    return Before(m_end, m_anchor) ? std::pair{m_end, m_anchor} : std::pair{m_anchor, m_end};
}
