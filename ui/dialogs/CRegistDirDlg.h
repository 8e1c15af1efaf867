#pragma once
// One jump-directory entry: its title and folder. Opened by the jump-
// directory dialog's edit button with the entry's texts; with both empty
// it proposes the active pane's folder and that folder's name. "参照"
// picks the folder through the destination selection. The opener reads
// both fields after IDOK.

#include "ui/framework/ZQDialog.h"

#include <string>

class CRegistDirDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 214;
    static constexpr int kTitleEdit = 1526;
    static constexpr int kDirectoryEdit = 1527;
    static constexpr int kBrowseButton = 1125;

    CRegistDirDlg();

    std::string title;
    std::string directory;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    /// The folder is kept in the program's form, as the path box takes it.
    void OnOK() override;

private:
    void OnBrowse();
};
