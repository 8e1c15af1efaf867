/*
 * Converts between the program's drop effects, Qt's drop actions and MK_* key states.
 */
#include "ui/shell/ZQDropEffect.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"

// Without a mouse button held the keys do not matter. Otherwise the checks run from the most
// specific modifier combination down, so Ctrl+Shift links before Ctrl alone can copy. For example,
// a left drag with Shift gives move, and a right drag with no keys gives defaultEffect.
plat::DWORD DropEffectFromKeys(plat::DWORD defaultEffect, bool left, bool right, bool ctrl, bool shift)
{
    if (!left && !right)
        return defaultEffect;
    if (ctrl && shift)
        return ZQFileOperator::kDropEffectLink;
    if (ctrl)
        return ZQFileOperator::kDropEffectCopy;
    if (shift)
        return ZQFileOperator::kDropEffectMove;
    return defaultEffect;
}

// Each Qt button or modifier sets its own MK_* bit, so a left drag with Ctrl gives MK_LBUTTON |
// MK_CONTROL; other buttons and modifiers are dropped.
unsigned int KeyStateFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned int state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        state |= MK_ALT;
    return state;
}

// The switch compares whole values, not bits: a combined value such as 3 falls to the default.
Qt::DropAction DropActionFromEffect(plat::DWORD effect)
{
    switch (effect) {
    case ZQFileOperator::kDropEffectCopy:
        return Qt::CopyAction;
    case ZQFileOperator::kDropEffectMove:
        return Qt::MoveAction;
    case ZQFileOperator::kDropEffectLink:
        return Qt::LinkAction;
    default:
        return Qt::IgnoreAction;
    }
}

plat::DWORD EffectFromDropAction(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return ZQFileOperator::kDropEffectCopy;
    case Qt::MoveAction:
        return ZQFileOperator::kDropEffectMove;
    case Qt::LinkAction:
        return ZQFileOperator::kDropEffectLink;
    default:
        // Any other Qt action, including IgnoreAction, reads as no effect.
        return 0;
    }
}
