#pragma once
// "実行ヒストリ": the command lines run before, newest first; the folder of
// the selected one shows below the list. OK hands the line and its folder
// to the opener; "履歴のクリア" empties the history after asking (the file
// is written with the services object's next save). The opener sets
// `history` (the services object's) and reads the results after IDOK.
// User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class CRevListCtrl;
class ZQHistoryExec;

class CExecHistoryDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 175;
    static constexpr int kList = 1242;
    static constexpr int kDirectoryText = 1378;
    static constexpr int kClearButton = 1613;

    CExecHistoryDlg();

    ZQHistoryExec* history = nullptr;
    std::string resultCommand;
    std::string resultDirectory;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;

private:
    CRevListCtrl* List() const;
    void FillList();
    void ShowDirectory();
    void OnClear();
};
