#pragma once
// Edits one sort setting: the key, the direction, the attribute groups
// gathered first, new files first and the extensions first. The opener
// sets the caption (empty: "ソート条件") and the option, runs DoModal on the
// user-interface thread and reads the option after IDOK.

#include "filelist/ZQSortOption.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class CSortOptionDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 148;

    CSortOptionDlg();

    std::string caption;
    /// In: the setting shown. Out after IDOK: the setting chosen.
    ZQSortOption sortOption;

    /// The key radio of a sort key (-1 for a key no radio shows), and the
    /// key of a radio index (-1 for none).
    static int RadioOfKey(int key);
    static int KeyOfRadio(int radio);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnOK() override;

private:
    int m_keyRadio = -1;
    int m_directionRadio = 0;
    int m_groups[5] = {0, 0, 0, 0, 0};
    int m_newFirst = 0;
    std::string m_extensions;
};
