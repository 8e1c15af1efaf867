#pragma once
// The system's colour dialog for one colour setting. User-interface thread
// only.

#include "platform/WinTypes.h"

class QWidget;

/// Shows the colour dialog over `parent` starting from `color` (COLORREF);
/// the chosen colour on OK, else `color` unchanged.
plat::DWORD ChooseColorDialog(plat::DWORD color, QWidget* parent);
