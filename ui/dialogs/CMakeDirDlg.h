#pragma once
// "新規ディレクトリ作成": the name of a new directory in a parent folder.
// The name offered first is today's date (YYYYMMDD) made unique in the
// parent ("20240305(2)", "(3)", ...), followed by the names used before
// ("MD_Hist", 16 entries). OK trims blanks at both ends and turns every
// "/" into "\", so that several levels can be typed; a name that is not
// empty goes first into the history. An empty name comes back as it is.
//
// The opener sets `parentDirectory`, runs DoModal on the user-interface
// thread and reads `newName` after IDOK.

#include "common/ZQPath.h"
#include "filelist/ZQHistoryList.h"
#include "platform/WinTypes.h"
#include "ui/framework/ZQDialog.h"

#include <memory>
#include <string>

class CMakeDirDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 139;
    static constexpr int kParentEdit = 1076;
    static constexpr int kNameCombo = 1595;
    static constexpr const char* kHistorySection = "MD_Hist";
    static constexpr int kHistorySize = 16;

    CMakeDirDlg();

    /// Where the directory will be made.
    ZQPath parentDirectory;
    /// The name typed.
    std::string newName;

    /// The first free name of the date `today` (local) in `parent`:
    /// 5 March 2024 ⇒ "20240305", or "20240305(2)" when that is taken.
    static std::string ProposedName(const ZQPath& parent, const plat::SYSTEMTIME& today);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    std::unique_ptr<ZQHistoryList> m_history;
};
