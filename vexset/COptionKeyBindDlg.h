#pragma once
// Binds the file manager's commands to keys and writes the key file. The
// keys of one set of modifiers are listed at a time; the commands come in a
// tree of the key-binding list's groups. A click on a command or Space on
// it binds it to the selected key; moving through the tree with the keys
// binds nothing. A key file that gives no table (broken, unreadable,
// missing) is not offered as all keys unassigned: the shipped keys are.
// OK refuses a table that leaves a key the file manager cannot do without
// unassigned (KeyBind::UnboundEssentialKeys), else writes the table to the
// key file and, once it is written, names that file in the option
// "KeyFileName"; loading and saving the options is the opener's business.
// User-interface thread only.

#include "common/KeyBind.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

class COptionKeyBindDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 130;
    static constexpr int kKeyFileEdit = 1008;
    static constexpr int kBrowseButton = 1009;
    static constexpr int kShiftCheck = 1013;
    static constexpr int kCtrlCheck = 1014;
    static constexpr int kAltCheck = 1015;
    static constexpr int kKeyList = 1006;
    static constexpr int kCurrentCommand = 1021;
    static constexpr int kCommandTree = 1017;

    static constexpr const char* kSaveCaption = "キー定義ファイル保存";

    COptionKeyBindDlg();

    /// The key file; from the option "KeyFileName" at initialisation.
    std::string keyFileName;
    /// The table being edited: every combination, then the key file's
    /// bindings.
    KeyBind keys;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    void OnOK() override;

private:
    QTreeWidget* Tree() const;
    void FillTree();
    /// Lists the keys of the checked modifiers, keeping the selected key's
    /// name selected when it is there.
    void FillKeyList();
    /// The flags the checked modifiers stand for.
    plat::BYTE CheckedFlags() const;
    void OnModifier(int id);
    /// The table entry of the selected key; null for none.
    KeyBindEntry* SelectedEntry();
    /// Selects the selected key's command in the tree and shows its text.
    void ShowSelectedCommand();
    /// Binds the command of the tree item `item` to the selected key.
    void Assign(QTreeWidgetItem* item);
    void ChooseKeyFile();

    /// A mouse button went down on the tree: the selection change it makes
    /// binds the command clicked.
    bool m_clicked = false;
};
