#pragma once
// The cursor, the first visible line and the selection of the built-in
// text viewer over its model's display lines, and the moves the keys and
// the mouse make. A column is a byte offset into a display line's UTF-8
// text and always lies on a character boundary; vertical moves keep the
// display column (cell) the cursor stands in, as a fixed-width view does.
//
// Moves raise the viewer's automation events: an edge when the cursor is
// held at the top or bottom line or steps over the start or end of a line,
// and the character passed over by a step left or right. Setting the
// cursor line makes its text the viewer's current-line text.
//
// No user interface; one thread (the viewer's).

#include <cstdint>
#include <string>
#include <string_view>

class ZQTextViewerEvents;
class ZQTextViewerModel;

/// A place in the display lines: line index and byte column.
struct ZQTextPoint {
    std::int64_t line = 0;
    int column = 0;
    bool operator==(const ZQTextPoint&) const = default;
};

class ZQTextViewerCursor {
public:
    /// `model` must outlive the cursor.
    explicit ZQTextViewerCursor(const ZQTextViewerModel& model) : m_model(model) {}

    /// Where the events go; null: nowhere.
    void SetEvents(ZQTextViewerEvents* events) { m_events = events; }

    /// Cursor, column and top line 0, no selection.
    void Reset();

    std::int64_t GetLine() const { return m_line; }
    int GetColumn() const { return m_column; }
    ZQTextPoint GetPosition() const { return {m_line, m_column}; }
    std::int64_t GetTop() const { return m_top; }
    /// Lines that one page moves; at least 1.
    int GetPageSize() const { return m_pageSize; }
    void SetPageSize(int lines);

    /// Moves to `line`, raising ZQ_EDGE_TOP below the first line and
    /// ZQ_EDGE_BOTTOM after the last, where it stops; the column is
    /// clamped to the line and moved forward out of a character.
    void SetCursorLine(std::int64_t line, int column);
    /// Up or down by `delta` lines, keeping the display column.
    void MoveLines(std::int64_t delta);
    /// One character back; from a line's start to the end of the line
    /// before, raising ZQ_EDGE_LEFT.
    void MoveLeft();
    /// One character on; from a line's end to the start of the next,
    /// raising ZQ_EDGE_RIGHT.
    void MoveRight();
    void MoveToLineStart();
    void MoveToLineEnd();
    /// Line 0, column 0, raising ZQ_EDGE_TOP.
    void MoveToFirstLine();
    /// The end of the last line, raising ZQ_EDGE_BOTTOM.
    void MoveToLastLine();
    /// To the character whose display cell `cell` is in `line`; the second
    /// cell of a wide character puts the cursor after it.
    void PlaceAtCell(std::int64_t line, int cell);

    /// Brings the cursor, the top line and a selection back within the text
    /// when it has fewer lines than they stood on (the file was prepared
    /// again after it shrank); no edge is raised, since nobody moved.
    void KeepWithinText();

    /// Scrolls so that the cursor line is visible; true when the top moved.
    bool KeepVisible();
    /// Sets the top line, clamped to 0..line count - page size; true when
    /// it moved.
    bool ScrollTo(std::int64_t top);

    bool HasSelection() const { return m_selecting; }
    ZQTextPoint GetAnchor() const { return m_anchor; }
    ZQTextPoint GetSelectionEnd() const { return m_end; }
    /// An active, empty selection at `at`.
    void StartSelection(ZQTextPoint at);
    /// Makes the selection active with its end at the cursor (the anchor
    /// stays).
    void ExtendSelectionToCursor();
    void SetAnchor(ZQTextPoint anchor) { m_anchor = anchor; }
    void ClearSelection() { m_selecting = false; }
    /// From the start of the first line to the end of the last.
    void SelectAll();
    /// The whole display line `line`.
    void SelectLine(std::int64_t line);
    /// The selected bytes of `line` as [from, to); false when none is.
    bool SelectedRange(std::int64_t line, std::size_t& from, std::size_t& to) const;
    /// True when the selection goes on past the end of `line`.
    bool SelectsLineEnd(std::int64_t line) const;
    /// The selected text, with a line end after every selected display
    /// line that ends its source line, except after the last.
    std::string SelectedText() const;

    /// The display column at byte `column` of `text`: ("aあb", 4) ⇒ 3.
    static int CellOf(std::string_view text, int column);
    /// The byte column for display cell `cell` of `text`; inside a wide
    /// character, the column after it: ("aあb", 2) ⇒ 4, (…, 9) ⇒ 5.
    static int ColumnAtCell(std::string_view text, int cell);

private:
    std::string_view LineText(std::int64_t line) const;
    /// The last line: the end-of-file line once the file is done; 0 when there is none.
    std::int64_t LastLine() const;
    void RaiseEdge(long edge);
    void RaiseChar(std::string_view text);
    /// The selection's ends in text order.
    std::pair<ZQTextPoint, ZQTextPoint> Ordered() const;

    const ZQTextViewerModel& m_model;
    ZQTextViewerEvents* m_events = nullptr;
    std::int64_t m_line = 0;
    int m_column = 0;
    std::int64_t m_top = 0;
    int m_pageSize = 25;
    bool m_selecting = false;
    ZQTextPoint m_anchor;
    ZQTextPoint m_end;
};
