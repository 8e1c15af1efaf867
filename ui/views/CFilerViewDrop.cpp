// CFilerView: files dragged over and dropped on the view.

#include "ui/views/CFilerView.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "filelist/ZQFileOperator.h"
#include "ui/shell/ZQDragData.h"
#include "ui/shell/ZQDropEffect.h"
#include "ui/views/ZQViewStarters.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

/// The action of `effect` when the source allows it, else the source's own choice.
Qt::DropAction AllowedAction(const QDropEvent& event, plat::DWORD effect)
{
    // Trace: if effect maps to Move and the source's possibleActions include Move, Move is
    // returned; otherwise the source's proposedAction is used.
    const Qt::DropAction action = DropActionFromEffect(effect);
    return event.possibleActions() & action ? action : event.proposedAction();
}

}  // namespace

// Accepts only drags that carry files while the view has a list. It records the first dragged
// path, which DropEffectFor compares by root, and the cursor index, which leave and drop restore.
void CFilerView::dragEnterEvent(QDragEnterEvent* event)
{
    const ZQFileOperator* list = GetList();
    if (!list || !event->mimeData() || !ZQDragData::HasFiles(*event->mimeData())) {
        event->ignore();
        return;
    }
    const std::vector<std::string> paths = ZQDragData::PathsFrom(*event->mimeData());
    m_dropFirstPath = paths.empty() ? std::string() : paths.front();
    m_dropEffect = 0;
    m_dropKeyState = KeyStateFromQt(event->buttons(), event->modifiers());
    m_dropCursor = list->GetCursor();
    AnswerDrop(*event);
}

// Each move recomputes the effect, the target item and the status text.
void CFilerView::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerDrop(*event);
}

// The starting effect is move when the first dragged path has the same root as the list, compared
// case-insensitively, and copy otherwise. DropEffectFromKeys then applies the buttons and
// Ctrl/Shift. For example, a drag from the same drive with the left button and no keys starts from
// move.
plat::DWORD CFilerView::DropEffectFor(const QDropEvent& event) const
{
    const Qt::MouseButtons buttons = event.buttons();
    // Another program's drag may arrive with no button state at all: its
    // own choice then stands, so that the drop is not refused.
    if (!(buttons & (Qt::LeftButton | Qt::RightButton)))
        return EffectFromDropAction(event.proposedAction());
    const ZQFileOperator* list = GetList();
    const bool sameRoot =
        list && ZQCaseFold::Equal(ZQPath(m_dropFirstPath).GetRoot(), list->GetPath().GetRoot());
    const Qt::KeyboardModifiers keys = event.modifiers();
    return DropEffectFromKeys(sameRoot ? ZQFileOperator::kDropEffectMove : ZQFileOperator::kDropEffectCopy,
                              buttons & Qt::LeftButton, buttons & Qt::RightButton, keys & Qt::ControlModifier,
                              keys & Qt::ShiftModifier);
}

// Shared by enter and move. It stores the effect and key state that dropEvent relies on, moves the
// cursor onto the item under the pointer to show the target, and puts the resolved target in the
// status text.
void CFilerView::AnswerDrop(QDropEvent& event)
{
    ZQFileOperator* list = GetList();
    if (!list) {
        event.ignore();
        return;
    }
    m_dropEffect = DropEffectFor(event);
    m_dropKeyState = KeyStateFromQt(event.buttons(), event.modifiers());
    const int hit = m_grid.HitTest(event.position().toPoint());
    // A hit outside the listed items leaves the cursor alone, but ResolveItemTarget still receives
    // that index.
    if (list->IsListedIndex(hit))
        MoveCursor(list->GetCursor(), hit);
    StatusText.Emit(("ドロップ先：" + list->ResolveItemTarget(hit).GetText()).c_str());
    event.setDropAction(AllowedAction(event, m_dropEffect));
    event.accept();
}

// Undoes what enter and move did: clears the stored effect and keys, empties the status text,
// returns the cursor to where it stood at enter, and lays out the grid again.
void CFilerView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    m_dropEffect = 0;
    m_dropKeyState = 0;
    StatusText.Emit("");
    if (ZQFileOperator* list = GetList())
        MoveCursor(list->GetCursor(), m_dropCursor);
    ComputeGrid();
    update();
}

void CFilerView::dropEvent(QDropEvent* event)
{
    ZQFileOperator* list = GetList();
    if (!list || !event->mimeData()) {
        event->ignore();
        return;
    }
    // The effect is the one the last move answered: at the drop itself the
    // buttons are already up.
    const Qt::DropAction action = AllowedAction(*event, m_dropEffect ? m_dropEffect : DropEffectFor(*event));
    event->setDropAction(action);
    event->accept();
    ZQDropRequest drop;
    drop.paths = ZQDragData::PathsFrom(*event->mimeData());
    drop.effect = EffectFromDropAction(action);
    drop.keyState = m_dropKeyState;
    // The hit index, plus the item's name when it is a listed item, tells the receiver whether the
    // drop landed on an item.
    drop.index = m_grid.HitTest(event->position().toPoint());
    if (const ZQFileItem* item = list->IsListedIndex(drop.index) ? list->ItemAt(drop.index) : nullptr)
        drop.itemName = item->GetNameText();
    const QPoint screen = mapToGlobal(event->position().toPoint());
    drop.x = screen.x();
    drop.y = screen.y();
    // Cleared before the request is issued, so a later drop with no moves computes its effect
    // afresh.
    m_dropEffect = 0;
    if (!ViewStarters().IssueDropData(GetPane(), drop))
        StatusText.Emit("ドロップされたファイルを取得できませんでした");
    // The list is fetched again rather than reused, and the cursor is restored only if a list is
    // still there.
    if ((list = GetList()))
        MoveCursor(list->GetCursor(), m_dropCursor);
}
