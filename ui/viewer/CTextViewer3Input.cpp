// CTextViewer3: keys, mouse, wheel, scroll bar and the clipboard.

#include "ui/viewer/CTextViewer3.h"

#include "ui/framework/ZQKeyMap.h"
#include "ui/framework/ZQVirtualKeys.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>
#include <memory>

namespace {

// Key codes of the keypad digits, so that 4 and 8 set the tab width from the keypad as well as
// from the digit row.
constexpr unsigned short VK_NUMPAD4 = 0x64;
constexpr unsigned short VK_NUMPAD8 = 0x68;
// Units of angleDelta that make one whole wheel step: one line, or one page with Ctrl.
constexpr int kWheelStep = 120;

}  // namespace

// A wheel over the scroll bar goes to OnWheel and moves the cursor just as it would over the text;
// other scroll bar events pass on. For the text area, painting, mouse, wheel and context menu are
// handled here and kept from the area. Resize and focus changes return false, so the area still
// gets them. Keys that OnKeyDown leaves unhandled also reach the area.
bool CTextViewer3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollBar) {
        if (event->type() != QEvent::Wheel)
            return false;
        OnWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched != m_area)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        PaintArea(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Resize:
        OnResize();
        return false;
    case QEvent::KeyPress:
        return OnKeyDown(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        OnMousePress(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        // Ends the drag, so later mouse moves no longer extend the selection.
        m_dragging = false;
        return true;
    case QEvent::MouseButtonDblClick:
        OnDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel:
        OnWheel(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::ContextMenu:
        OnContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The caret is drawn only while the area has focus, so each change of focus repaints the
        // area.
        m_area->update();
        return false;
    default:
        return false;
    }
}

bool CTextViewer3::OnKeyDown(QKeyEvent* event)
{
    const ZQKeyCode key = ZQKeyMap::FromEvent(*event);
    if (m_search.active && m_search.background) {
        // While a search runs, Escape stops it and other keys are ignored:
        // a key meant for the old cursor would act on the line found.
        if (key.vk == VK_ESCAPE)
            EndSearch();
        return true;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (key.vk) {
    // Shift on its own sets the anchor at the cursor when nothing is selected. m_anchorSet then
    // keeps the Shift+move branch below from placing the anchor a second time.
    case VK_SHIFT:
        if (!m_cursor.HasSelection()) {
            m_cursor.SetAnchor(m_cursor.GetPosition());
            m_anchorSet = true;
        }
        return true;
    case VK_CONTROL:
        return true;
    // Shift+Enter asks for the standard editor; a plain Enter closes the viewer.
    case VK_RETURN:
        if (shift)
            OnCommand(ID_TV_EDIT);
        else
            Quit();
        return true;
    case VK_ESCAPE:
    case 'V':
        Quit();
        return true;
    case VK_SPACE:
        OnCommand(ID_TV_SEARCH_NEXT);
        return true;
    case VK_INSERT:
        if (control)
            CopySelection();
        return true;
    case '4':
    case VK_NUMPAD4:
        SetTabWidth(4);
        return true;
    case '8':
    case VK_NUMPAD8:
        SetTabWidth(8);
        return true;
    case 'A':
        SelectAll();
        return true;
    case 'B':
        OnCommand(ID_TV_SEARCH_BACKWARD);
        return true;
    // Ctrl+C copies. A plain C steps the decoding setting round its four values: 3 becomes (3 + 1)
    // % 4 = 0.
    case 'C':
        if (control)
            CopySelection();
        else
            SetDecodeSetting((m_model.GetDecodeSetting() + 1) % 4);
        return true;
    // Ctrl+E leaves the switch so that MoveByKey takes it as one line up; a plain E asks for the
    // editor.
    case 'E':
        if (control)
            break;
        OnCommand(ID_TV_EDIT);
        return true;
    case 'F':
        OnCommand(ID_TV_SEARCH_FORWARD);
        return true;
    default:
        break;
    }
    // Any key not handled above is tried as a move. The position before the move is kept so that
    // Shift+move without a selection anchors where the cursor was. A key that does not move
    // returns false and goes on to the area.
    const ZQTextPoint before = m_cursor.GetPosition();
    if (!MoveByKey(key.vk, control))
        return false;
    if (shift && !m_cursor.HasSelection() && !m_anchorSet)
        m_cursor.SetAnchor(before);
    AfterMove(shift);
    return true;
}

// True only for the keys that move the cursor; the caller then extends or clears the selection.
bool CTextViewer3::MoveByKey(unsigned short vk, bool control)
{
    switch (vk) {
    case VK_PRIOR:
        m_cursor.MoveLines(-m_cursor.GetPageSize());
        return true;
    case VK_NEXT:
        m_cursor.MoveLines(m_cursor.GetPageSize());
        return true;
    case VK_HOME:
        if (control)
            m_cursor.MoveToFirstLine();
        else
            m_cursor.MoveToLineStart();
        return true;
    case VK_END:
        if (control)
            m_cursor.MoveToLastLine();
        else
            m_cursor.MoveToLineEnd();
        return true;
    case VK_UP:
        m_cursor.MoveLines(-1);
        return true;
    case VK_DOWN:
        m_cursor.MoveLines(1);
        return true;
    case VK_LEFT:
        m_cursor.MoveLeft();
        return true;
    case VK_RIGHT:
        m_cursor.MoveRight();
        return true;
    case 'E':  // with Ctrl: one line up
        m_cursor.MoveLines(-1);
        return true;
    default:
        return false;
    }
}

// With Shift the selection grows to the new cursor; without it the selection goes. The anchor flag
// is cleared either way, so the next Shift press anchors afresh. The scroll bar is updated only
// when KeepVisible returns true.
void CTextViewer3::AfterMove(bool shift)
{
    if (shift) {
        m_cursor.ExtendSelectionToCursor();
    } else {
        m_cursor.ClearSelection();
    }
    m_anchorSet = false;
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}

// Repaints the area and refreshes the caption; the caption follows the cursor and selection.
void CTextViewer3::Redraw()
{
    m_area->update();
    UpdateCaption();
}

// The row under y, counted from the top line. With top 100, rows 16 pixels high and y 40, this
// gives 100 + 2 = 102. The max keeps a zero cell height from dividing by zero.
std::int64_t CTextViewer3::LineAt(int y) const
{
    return m_cursor.GetTop() + y / std::max(m_cells.CharHeight(), 1);
}

// Takes off the one-cell left margin that PaintArea paints. With 8-pixel cells, x 30 gives (30 -
// 8) / 8 = 2; a point in the margin clamps to cell 0.
int CTextViewer3::CellAt(int x) const
{
    return std::max((x - m_cells.CharWidth()) / std::max(m_cells.CharWidth(), 1), 0);
}

// Only the left button acts. The area takes focus so that the keys reach it. Shift+click extends
// the current selection to the click; a plain click starts a new one there.
void CTextViewer3::OnMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_area->setFocus();
    m_dragging = true;
    const QPoint point = event->position().toPoint();
    m_cursor.PlaceAtCell(LineAt(point.y()), CellAt(point.x()));
    if ((event->modifiers() & Qt::ShiftModifier) != 0)
        m_cursor.ExtendSelectionToCursor();
    else
        m_cursor.StartSelection(m_cursor.GetPosition());
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}

// Dragging outside the area moves by at least one line, and further the further out the pointer
// is. With rows 16 pixels high, y -20 gives -20 / 16 - 1 = -2 lines. The move happens once for
// each mouse move event.
void CTextViewer3::OnMouseMove(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint point = event->position().toPoint();
    const int height = std::max(m_cells.CharHeight(), 1);
    if (point.y() < 0)
        m_cursor.MoveLines(point.y() / height - 1);
    else if (point.y() >= m_area->height())
        m_cursor.MoveLines((point.y() - m_area->height()) / height + 1);
    else
        m_cursor.PlaceAtCell(LineAt(point.y()), CellAt(point.x()));
    m_cursor.ExtendSelectionToCursor();
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}

// A double click selects the whole line under the pointer.
void CTextViewer3::OnDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_cursor.SelectLine(LineAt(event->position().toPoint().y()));
    Redraw();
}

// A positive delta (away from the user) moves the cursor up. Partial deltas of 40, 40 and 40 add
// up to 120, which is one step up with nothing left over. A delta of -130 gives -1 step and keeps
// -10. The cursor moves, not just the view.
void CTextViewer3::OnWheel(QWheelEvent* event)
{
    // Fine-grained wheels send parts of a step; they add up to whole lines.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / kWheelStep;
    m_wheelRest %= kWheelStep;
    int lines = std::abs(steps);
    if ((event->modifiers() & Qt::ControlModifier) != 0)
        lines *= m_cursor.GetPageSize();
    const int direction = steps < 0 ? 1 : -1;
    for (int i = 0; i < lines; ++i)
        m_cursor.MoveLines(direction);
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}

// Scroll bar actions move only the view, except SliderToMinimum, which also puts the cursor at the
// first line. SliderMove turns bar units back into lines: with a step of 4, position 250 gives top
// 1000.
void CTextViewer3::OnScrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollTo(m_cursor.GetTop() + 1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollTo(m_cursor.GetTop() - 1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollTo(m_cursor.GetTop() + m_cursor.GetPageSize());
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollTo(m_cursor.GetTop() - m_cursor.GetPageSize());
        break;
    case QAbstractSlider::SliderToMinimum:
        m_cursor.SetCursorLine(0, 0);
        ScrollTo(0);
        Redraw();
        break;
    case QAbstractSlider::SliderToMaximum:
        ScrollTo(m_model.GetLineCount());
        break;
    case QAbstractSlider::SliderMove:
        ScrollTo(m_scrollBar->sliderPosition() * ScrollBarStep());
        break;
    default:
        break;
    }
    // The bar shows where the viewer is, not where the bar would have gone.
    m_scrollBar->setSliderPosition(static_cast<int>(m_cursor.GetTop() / ScrollBarStep()));
}

// Repaints only when the cursor's ScrollTo returns true; the caption is refreshed in every case.
void CTextViewer3::ScrollTo(std::int64_t top)
{
    if (m_cursor.ScrollTo(top))
        m_area->update();
    UpdateCaption();
}

// A fresh menu for each right-click, deleted by the unique_ptr once exec returns.
void CTextViewer3::OnContextMenu(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(BuildContextMenu());
    menu->exec(event->globalPos());
}

void CTextViewer3::CopySelection()
{
    // With nothing selected, the clipboard is left as it was.
    if (!m_cursor.HasSelection())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_cursor.SelectedText()));
}

// Unlike Redraw, this does not refresh the caption.
void CTextViewer3::SelectAll()
{
    m_cursor.SelectAll();
    m_area->update();
}
