#pragma once
// The system's small choosers and window helpers the option pages and the
// main window use: the font and colour dialogs, bringing a window to the
// front, and asking the clipboard what it offers. User-interface thread
// only.

#include "options/ZQFontSetting.h"
#include "platform/WinTypes.h"

#include <string>

class QWidget;

/// The font dialog over `setting`: installed fonts only, no effects, with
/// `fixedPitchOnly` fixed-pitch fonts only. The record's height is shown as
/// a point size of `parent`'s screen. On OK the record takes the face,
/// weight, italic and size chosen, the size as the character height that
/// shows it there, so the next opening shows the same size. IDOK or
/// IDCANCEL.
int ChooseFontDialog(ZQFontSetting& setting, bool fixedPitchOnly, QWidget* parent = nullptr);

/// The colour dialog starting at `color` (COLORREF): the colour chosen on
/// OK, else `color`.
plat::DWORD ChooseColorDialog(plat::DWORD color, QWidget* parent = nullptr);

/// Brings `window` to the front and asks for the input focus, restoring it
/// from minimised first; true when it is the active window at once (the
/// window system may refuse, or grant it a little later).
bool ForceForegroundWindow(QWidget* window);

/// True when the clipboard offers data of the MIME type `format`
/// ("text/uri-list"); false when it offers none or cannot be read.
bool IsClipboardFormatPresent(const std::string& format);
