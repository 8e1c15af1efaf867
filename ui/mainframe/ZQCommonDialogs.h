#pragma once
// Window helpers the main window uses: bringing a window to the front and
// asking the clipboard what it offers. User-interface thread only.

#include <string>

class QWidget;

/// Brings `window` to the front and asks for the input focus, restoring it
/// from minimised first; true when it is the active window at once (the
/// window system may refuse, or grant it a little later).
bool ForceForegroundWindow(QWidget* window);

/// True when the clipboard offers data of the MIME type `format`
/// ("text/uri-list"); false when it offers none or cannot be read.
bool IsClipboardFormatPresent(const std::string& format);
