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
    /// Shows the box modally over `owner` (null: no owner). An empty caption
    /// shows the program's name. Escape answers IDCANCEL where the box has
    /// a cancel button, the only button's id in a one-button box, else
    /// IDNO or IDABORT.
    static ZQUiService::BoxAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                                       unsigned int type);
};
