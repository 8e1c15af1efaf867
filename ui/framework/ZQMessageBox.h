#pragma once
// The system message box with Japanese buttons: MB_* flags in, the Windows
// answer id (IDOK, IDCANCEL, IDYES, ...) and the modifier keys held at the
// click out. Texts show as plain text. User-interface thread only; from
// other threads use ZQUi().MessageBox.

#include "common/ZQUiService.h"

#include <string>

class QWidget;

class ZQMessageBox {
public:
    /// Room beside the caption's text on a title bar: the window's icon and
    /// its buttons. A box is at least as wide as its caption and this.
    static constexpr int kTitleBarRoom = 150;

    /// The width a box needs to show `caption` on its title bar whole.
    static int CaptionWidth(const std::string& caption);

    /// Shows the box modally over `owner` (null: no owner). An empty caption
    /// shows the program's name. Escape answers IDCANCEL where the box has
    /// a cancel button, the only button's id in a one-button box, else
    /// IDNO or IDABORT.
    static ZQUiService::BoxAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                                       unsigned int type);
};
