#pragma once
// "システムフォルダへ移動": the special folders of the desktop, each with a
// key: a digit or letter key picks the first entry that begins with it and
// closes at once. The folders come from the user's XDG directories; an
// entry with no counterpart here is shown but leads nowhere (OK on it does
// nothing). The last entry is the program's settings folder.
//
// The opener runs DoModal on the user-interface thread and reads `result`
// after IDOK.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>
#include <vector>

class CSelectSystemFolderDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 179;
    static constexpr int kList = 1295;

    CSelectSystemFolderDlg();

    ZQPath result;

    /// The 19 entries in list order: text and folder ("" where there is none).
    struct Entry {
        std::string text;
        ZQPath folder;
    };
    static std::vector<Entry> Entries();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    /// Selects the first entry beginning with `key` and runs OK; nothing
    /// when none does.
    void PickByKey(char key);

    std::vector<Entry> m_entries;
};
