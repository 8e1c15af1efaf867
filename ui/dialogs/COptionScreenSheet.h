#pragma once
// The screen settings: the common page, the information page of each pane
// and the file-list page of each pane, titled by where the panes sit. The
// opener fills the pages' fields and attaches the views, runs the sheet
// and, after IDOK, reads the common page back; the other pages have given
// their views their settings by then.

#include "ui/dialogs/CScrOptCommonPage.h"
#include "ui/dialogs/CScrOptInfoPage.h"
#include "ui/dialogs/CScrOptViewPage.h"
#include "ui/framework/ZQPropertySheet.h"

class COptionScreenSheet : public ZQPropertySheet {
public:
    static constexpr int kSheetId = 32905;

    /// `stacked`: the panes are one above the other ("(上)", "(下)"), else
    /// side by side ("(左)", "(右)").
    explicit COptionScreenSheet(bool stacked);

    CScrOptCommonPage common;
    CScrOptInfoPage info[2];
    CScrOptViewPage view[2];
};

/// The choice of the columns that the file-information clipboard copy
/// writes: one file-list page in reduced mode over a record and no view.
class CSelectFileInfoSheet : public ZQPropertySheet {
public:
    static constexpr int kSheetId = 1607;

    explicit CSelectFileInfoSheet(FileInfoColumns* record);

    CScrOptViewPage page;
};
