#pragma once
// Drop effects (1 copy, 2 move, 4 link) and drag key states (MK_* bits) as
// the program carries them, and their Qt counterparts.

#include "platform/WinTypes.h"

#include <Qt>

/// The effect of a drag with these buttons and keys: with neither mouse
/// button held the default; else Ctrl and Shift link, Ctrl alone copy,
/// Shift alone move, neither the default.
plat::DWORD DropEffectFromKeys(plat::DWORD defaultEffect, bool left, bool right, bool ctrl, bool shift);

/// The MK_* key state of Qt's buttons and modifiers.
unsigned int KeyStateFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

/// Copy, move or link as Qt names it; Qt::IgnoreAction for 0 and for
/// anything else.
Qt::DropAction DropActionFromEffect(plat::DWORD effect);
plat::DWORD EffectFromDropAction(Qt::DropAction action);
