#pragma once
// The file manager's remaining switches and its settings directory. OK
// stores every value in the options in memory and saves the options at
// once; a settings directory that does not exist is created after the
// user agrees, and one that cannot be created keeps the dialog open.
// User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class COptionOthersDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 171;
    static constexpr int kForbid2ndInstCheck = 1486;
    static constexpr int kUseCrntDirOpenCheck = 1424;
    static constexpr int kCursorLoopCheck = 1301;
    static constexpr int kShowHiddenFileCheck = 1437;
    static constexpr int kExtAutoCheck = 1551;
    static constexpr int kAddOptionOnEditCheck = 1460;
    static constexpr int kHistoryViewAppCheck = 1312;
    static constexpr int kHistoryEditAppCheck = 1356;
    static constexpr int kFepCheck = 1530;
    static constexpr int kExpandPaneCheck = 1576;
    static constexpr int kSafeDelCheck = 1598;
    static constexpr int kSelectDirTreeRadio = 1303;
    static constexpr int kSelectDirInputRadio = 1304;
    static constexpr int kBatAsExecRadio = 1432;
    static constexpr int kBatAsTextRadio = 1433;
    static constexpr int kMarkFilesRadio = 1434;
    static constexpr int kMarkFilesAndDirsRadio = 1435;
    static constexpr int kConfigDirEdit = 1018;
    static constexpr int kBrowseButton = 1019;

    static constexpr const char* kCaption = "設定ファイルディレクトリの指定";

    COptionOthersDlg();

    /// The settings directory as typed.
    std::string configDir;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void ChooseConfigDir();
    /// Makes sure the typed settings directory exists, asking before it is
    /// made; false keeps the dialog open with the focus on the path.
    bool ConfirmConfigDir(const std::string& dir);
    void StoreOptions(const std::string& dir);

    int m_checks[11] = {};
    int m_selectDir = 0;
    int m_batAsText = 0;
    int m_markFileDir = 0;
};
