#pragma once
// "拡張子の設定": the per-extension records (ZQRegistryExt) under the
// section "Extension": the viewer (Enter), the editor (Shift+Enter) and up
// to eight further programs (Ctrl+Enter). Every change is written at once;
// nothing is read back by the opener, who only sets the extension to show
// first. A program found by a "システム" button waits for the next write.
// User-interface thread.

#include "options/ZQRegistryExt.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class QComboBox;
class QListWidget;

class COptionExtDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 174;
    static constexpr int kExtensionCombo = 1218;
    static constexpr int kViewerMethod = 1610;
    static constexpr int kViewerProgram = 1225;
    static constexpr int kViewerMacro = 1632;
    static constexpr int kKillByShift = 1227;
    static constexpr int kForceKill = 1385;
    static constexpr int kTabWidth = 1267;
    static constexpr int kEditorMethod = 1611;
    static constexpr int kEditorProgram = 1228;
    static constexpr int kEditorMacro = 1230;
    static constexpr int kAddOptions = 1311;
    static constexpr int kOtherList = 1416;
    static constexpr int kNew = 1219;
    static constexpr int kRename = 1220;
    static constexpr int kDelete = 1194;
    static constexpr int kCopyOther = 1419;
    static constexpr int kBrowseViewer = 1226;
    static constexpr int kSystemViewer = 1445;
    static constexpr int kBrowseEditor = 1229;
    static constexpr int kSystemEditor = 1446;
    static constexpr int kAddOther = 1412;
    static constexpr int kDeleteOther = 1417;
    static constexpr int kVirtualFolders = 1589;

    COptionExtDlg();

    /// Set by the opener: the extension shown first.
    std::string initialExtension;

    /// False for a name that cannot be a record's name: a "\", a "/" or a
    /// control character would reach into other keys or break the store.
    static bool IsValidName(const std::string& name);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    QComboBox* Extensions() const;
    QListWidget* OtherPrograms() const;
    std::string SelectedName() const;
    bool Exists(const std::string& name) const;
    /// Reads the controls and writes the record; false when reading failed.
    bool WriteShown();
    void ShowSelected();
    void WriteControls();
    void EnableByMethod();
    /// A name typed into the input dialog; false for Cancel or a refused name.
    bool AskName(const std::string& caption, std::string& name);
    void NewExtension();
    void RenameExtension();
    void DeleteExtension();
    void CopyOther();
    void Browse(bool viewer);
    void System(bool viewer);
    void AddOther();
    void DeleteOther();

    ZQRegistryExt m_record;
    bool m_writing = false;
};
