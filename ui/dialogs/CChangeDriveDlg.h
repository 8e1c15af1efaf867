#pragma once
// "ドライブ変更": the drives with their type and label ("[-C-]  Hard Disk,
// label"). A digit key 1 to 9 chooses the drives A to I, a letter key the
// drive of that letter, and the dialog closes at once, whether or not the
// drive exists; OK or a double click chooses the selected entry.
//
// The opener may set `result` to a path to preselect its drive, runs
// DoModal on the user-interface thread and reads `result`, the chosen
// drive's root ("C:\"), after IDOK.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>
#include <vector>

class CChangeDriveDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 154;
    static constexpr int kList = 1008;

    CChangeDriveDlg();

    ZQPath result;

    /// The list's entries for the drives that exist, A first.
    static std::vector<std::string> DriveEntries();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void Choose(int drive);

    /// The drive of each entry, 0 for A.
    std::vector<int> m_drives;
};
