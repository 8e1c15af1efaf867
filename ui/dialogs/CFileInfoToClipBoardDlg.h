#pragma once
// Builds a text from the target items of a pane's list and puts it on the
// clipboard: their names (long or 8.3, optionally with the folder), or
// their names with the chosen information columns, as the file view lays
// them out or as CSV. The choices are kept in "Options\Dlg\FileInfoCopy".
//
// The dialog works on the list only while the pane still shows it: when
// the pane's folder object has changed meanwhile, the dialog ends as
// cancelled at its next action, writing nothing.
// User-interface thread only.

#include "options/FileInfoColumns.h"
#include "ui/dialogs/ZQPaneListGuard.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class ZQFileOperator;

class CFileInfoToClipBoardDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 228;
    static constexpr const char* kSection = "Options\\Dlg\\FileInfoCopy";

    CFileInfoToClipBoardDlg();

    /// 1: the folder's path is the first line.
    int addDirectory = 1;
    /// 0 names only, 1 names with information.
    int mode = 0;
    /// Names only: 1 long names, 0 8.3 names.
    int longNames = 1;
    /// Names only: 1 each name joined to its folder.
    int fullPath = 0;
    /// With information: 1 CSV, 0 the file view's lines.
    int csv = 0;
    FileInfoColumns columns;
    /// The text built, as shown and copied.
    std::string text;
    /// The pane's current list, and its pane.
    ZQFileOperator* list = nullptr;
    int pane = 0;

    /// Reads the choices and the columns from kSection.
    void LoadSettings();
    void SaveSettings() const;
    /// The text for `source` with the fields as they stand; lines end with
    /// "\r\n".
    std::string BuildText(const ZQFileOperator& source) const;

    /// A CSV field: in double quotes, each double quote inside doubled:
    /// a"b ⇒ "a""b".
    static std::string QuoteField(const std::string& value);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    std::string BuildNames(const ZQFileOperator& source) const;
    std::string BuildLines(const ZQFileOperator& source) const;
    std::string BuildCsv(const ZQFileOperator& source) const;
    /// Enables the boxes of the mode and shows its text; false when the
    /// pane no longer shows the list (the dialog is then ending).
    bool Rebuild();

    ZQPaneListGuard m_guard;
};
