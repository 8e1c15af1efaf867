// CFilerView: mouse buttons, pointer moves, the wheel and the context menu.

#include "ui/views/CFilerView.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/views/ZQViewStarters.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// One wheel notch in Qt angle-delta units (eighths of a degree, 15 degrees per notch).
constexpr int kWheelNotch = 120;
/// A press becomes a drag beyond this many pixels across, or this many down.
constexpr int kDragSlopX = 4;
// Trace: a move of (4, 4) stays a click, while (5, 0) or (0, 5) becomes a drag.
constexpr int kDragSlopY = 5;
/// The band along the client edge in which a held button scrolls.
constexpr int kEdgeBand = 4;

}  // namespace

// Presses are ignored while HasItems is false, so no pending flag is set and the release does
// nothing but the right-button menu.
void CFilerView::mousePressEvent(QMouseEvent* event)
{
    if (!HasItems())
        return;
    if (event->button() == Qt::LeftButton)
        LeftDown(*event);
    else if (event->button() == Qt::RightButton)
        RightDown(*event);
}

void CFilerView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release is handled only if its press set the pending flag; a right release always asks for
    // the menu.
    if (event->button() == Qt::LeftButton && m_leftPending) {
        LeftUp(*event);
    } else if (event->button() == Qt::RightButton) {
        if (m_rightPending)
            RightUp(*event);
        // The menu follows the release, as it does where the design comes from.
        ShowContextMenu(event->globalPosition().toPoint());
    }
}

void CFilerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (event->button() != Qt::LeftButton || !HasItems() || !factory)
        return;
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Shift and Ctrl are passed through to the factory, which opens the cursor item in this pane.
    factory->OpenCursorItem(GetPane(), keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
}

// Records the press state that move and release read: the point, the time, the cursor before the
// press, the item hit and whether the press was in the mark area. It also resets the drag flag so
// one drag can start per press.
void CFilerView::BeginPress(const QMouseEvent& event)
{
    const ZQFileOperator* list = GetList();
    m_pressPoint = event.position().toPoint();
    m_pressTime = std::chrono::steady_clock::now();
    m_pressCursor = list->GetCursor();
    m_pressItem = m_grid.HitTest(m_pressPoint);
    m_pressInMarkArea = m_grid.IsMarkArea(m_pressPoint.x());
    m_dragStarted = false;
    SetActive(true);
}

// A plain press off the mark area on an unmarked item drops the existing marks, and a press in the
// mark area marks the item. Shift marks from the old cursor to the hit and leaves the cursor at
// the old position: with the cursor at 3, a Shift press on 7 marks 3 to 7 and the cursor stays on
// 3.
void CFilerView::LeftDown(const QMouseEvent& event)
{
    ZQFileOperator& list = *GetList();
    m_leftPending = true;
    BeginPress(event);
    const int hit = m_pressItem;
    // A press on empty space only repaints the cursor item.
    if (!list.IsListedIndex(hit)) {
        RepaintItem(list.GetCursor());
        return;
    }
    ZQFileItem& item = *list.ItemAt(hit);
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (!m_pressInMarkArea && !ctrl && !item.IsMarked() && list.GetMarkCount() > 0)
        ClearMarks(list);
    if (m_pressInMarkArea) {
        list.MarkItem(item);
        RefreshItem(hit);
    }
    if (event.modifiers() & Qt::ShiftModifier)
        MarkRange(m_pressCursor, hit, true, m_pressCursor);
    else
        MoveCursor(list.GetCursor(), hit);
}

void CFilerView::RightDown(const QMouseEvent& event)
{
    ZQFileOperator& list = *GetList();
    m_rightPending = true;
    BeginPress(event);
    const int hit = m_pressItem;
    if (!list.IsListedIndex(hit)) {
        // A right press on empty space makes the view inactive instead of active.
        SetActive(false);
        RepaintItem(list.GetCursor());
        return;
    }
    MoveCursor(list.GetCursor(), hit);
    if (!m_pressInMarkArea && !list.ItemAt(hit)->IsMarked() && list.GetMarkCount() > 0)
        ClearMarks(list);
}

void CFilerView::LeftUp(const QMouseEvent& event)
{
    m_leftPending = false;
    ActivatePaneRequested.Emit(GetPane());
    ZQFileOperator* list = GetList();
    if (!list || list->GetListedCount() == 0)
        return;
    const QPoint point = event.position().toPoint();
    const int hit = m_grid.HitTest(point);
    // A release below the last item targets the last one: with 10 items, a miss gives index 9.
    const int target = list->IsListedIndex(hit) ? hit : list->GetListedCount() - 1;
    if (event.modifiers() & Qt::ControlModifier) {
        list->UnmarkIndex(target);
        RefreshItem(target);
        MoveCursor(list->GetCursor(), target);
    } else if (!(event.modifiers() & Qt::ShiftModifier) && !m_pressInMarkArea && !m_grid.IsMarkArea(point.x()) &&
               list->GetMarkCount() > 0) {
        ClearMarks(*list);
    }
}

void CFilerView::RightUp(const QMouseEvent& event)
{
    m_rightPending = false;
    ActivatePaneRequested.Emit(GetPane());
    ZQFileOperator* list = GetList();
    if (!list)
        return;
    const QPoint point = event.position().toPoint();
    const int hit = m_grid.HitTest(point);
    // A right release in the mark area over a listed item unmarks it and moves the cursor there.
    if (m_grid.IsMarkArea(point.x()) && list->IsListedIndex(hit)) {
        list->UnmarkIndex(hit);
        RefreshItem(hit);
        MoveCursor(list->GetCursor(), hit);
    }
}

void CFilerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu comes with the button's release; the menu key asks
    // for the menu at the cursor.
    if (event->reason() != QContextMenuEvent::Mouse)
        CommandIssued.Emit(kCmdContextMenu);
    event->accept();
}

void CFilerView::ShowContextMenu(const QPoint& globalPoint)
{
    // One menu is swallowed after a right-button wheel switch, consuming the count that wheelEvent
    // set.
    if (m_menusToSwallow > 0) {
        --m_menusToSwallow;
        return;
    }
    ZQFileOperator* list = GetList();
    if (!list)
        return;
    const int hit = m_grid.HitTest(mapFromGlobal(globalPoint));
    // The hit may lie outside the listed items; ShowItemMenu gets it as it is.
    list->ShowItemMenu(static_cast<QWidget*>(this), hit, globalPoint.x(), globalPoint.y());
}

void CFilerView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_leftPending || m_rightPending)
        PendingMove(point);
    else
        HoverMove(point);
}

// Scrolls at the edges first. A drag that starts and stays in the mark area marks the range
// between the pressed item and the current one with the left button, or unmarks it with the right.
// Otherwise, the first move past the slop starts one drag.
void CFilerView::PendingMove(const QPoint& point)
{
    EdgeScroll(point);
    ZQFileOperator* list = GetList();
    if (!list)
        return;
    const int hit = m_grid.HitTest(point);
    if (m_pressInMarkArea && m_grid.IsMarkArea(point.x()) && list->IsListedIndex(hit) &&
        list->IsListedIndex(m_pressItem)) {
        MarkRange(m_pressItem, hit, m_leftPending, m_pressItem);
        return;
    }
    const QPoint moved = point - m_pressPoint;
    if (m_dragStarted || (std::abs(moved.x()) <= kDragSlopX && std::abs(moved.y()) < kDragSlopY))
        return;
    m_dragStarted = true;
    ViewStarters().IssueDrag(*this, GetPane());
    ClearPending();
}

// Works along whichever axis the view scrolls on. Trace with a height of 300: y of 296 or more
// sends the cursor right, and y below 4 sends it left.
void CFilerView::EdgeScroll(const QPoint& point)
{
    const QRect client = ClientRect();
    const int along = m_horizontalScroll ? point.x() : point.y();
    const int length = m_horizontalScroll ? client.width() : client.height();
    if (along >= length - kEdgeBand)
        CommandIssued.Emit(kCmdCursorRight);
    else if (along < kEdgeBand)
        CommandIssued.Emit(kCmdCursorLeft);
}

// The old hover item is repainted first; the pointer is recorded and the new item is repainted
// only when the pointer actually moved.
void CFilerView::HoverMove(const QPoint& point)
{
    RepaintItem(HoverItem());
    if (point != m_lastPointer) {
        m_lastPointer = point;
        m_hover = true;
        RepaintItem(HoverItem());
    }
}

// Clamps the range to 0 to count - 1 and orders its ends. For example, from 12 to 3 with 10 items
// touches 3 to 9. After the loop the whole view is redrawn and the cursor goes to cursorAfter.
void CFilerView::MarkRange(int from, int to, bool mark, int cursorAfter)
{
    ZQFileOperator& list = *GetList();
    const int first = std::max(std::min(from, to), 0);
    const int last = std::min(std::max(from, to), list.GetListedCount() - 1);
    for (int index = first; index <= last; ++index) {
        if (mark)
            list.MarkItem(*list.ItemAt(index));
        else
            list.UnmarkIndex(index);
    }
    Redraw();
    MoveCursor(list.GetCursor(), cursorAfter);
}

void CFilerView::ClearMarks(ZQFileOperator& list)
{
    list.ClearMarks();
    Redraw();
}

void CFilerView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (event->buttons() & Qt::RightButton) {
        // The right button's release after a tab switch by wheel shows no menu.
        m_menusToSwallow = 1;
        // Only a full notch counts, so smaller high-resolution deltas are dropped; one event gives
        // at most one command, however many notches it carries.
        if (delta <= -kWheelNotch)
            CommandIssued.Emit(kCmdNextTab);
        else if (delta >= kWheelNotch)
            CommandIssued.Emit(kCmdPreviousTab);
        SetActive(true);
        return;
    }
    if (delta <= -kWheelNotch)
        CommandIssued.Emit(kCmdCursorDown);
    else if (delta >= kWheelNotch)
        CommandIssued.Emit(kCmdCursorUp);
}

bool CFilerView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_hover) {
        // The repaint runs before m_hover is cleared, because HoverItem returns -1 once it is
        // false and the old item would stay underlined.
        RepaintItem(HoverItem());
        m_hover = false;
    }
    return CBaseView::event(event);
}
