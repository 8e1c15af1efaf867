#pragma once
// "ディレクトリ選択": a tree of the drives and their directories, read only
// as far as the user opens it (every expansion reads the directory again),
// with the selected directory's path, its drive's free space and the names
// of its files. Buttons and keys lead to other folders: the quick buttons
// 1 to 9 (the first nine jump directories), the jump, history and system
// folder dialogs, the remembered directories of the drives (digit keys),
// and a new directory made below the selected one. With "下のボタンで選択も
// 行なって閉じる" checked (or Shift held) such a choice is taken at once.
//
// Keys in the tree: Right on an open directory reads it again; 0 the
// history dialog (Ctrl: the system folders); 1 to 9 the remembered
// directory of drive A to I (Ctrl: jump directory 1 to 9); Ctrl+D reads
// the directory again and goes into it; Ctrl+E and Ctrl+X the previous and
// next line; Ctrl+S closes the directory or goes to its parent; F5 reads it
// again; "\" goes to its drive. Other typed characters go into the path
// box, and OK then takes the typed path (in the program's form or as a
// host path, as the direct-input dialog takes it) instead of the tree's.
//
// The opener sets `caption` and `initialPath` (empty: the current
// directory), runs DoModal on the user-interface thread and reads
// `result` after IDOK.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;

class CSelectDirDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 163;
    static constexpr int kTree = 1146;
    static constexpr int kFileList = 1147;
    static constexpr int kPathEdit = 1148;
    static constexpr int kFreeSpace = 1149;
    static constexpr int kSelectAndClose = 1463;
    static constexpr int kMakeDirButton = 1129;
    /// "&1" to "&9".
    static constexpr int kQuickButton1 = 32828;
    static constexpr int kJumpButton = 32806;
    static constexpr int kHistoryButton = 32807;
    static constexpr int kSystemButton = 32850;

    CSelectDirDlg();

    ZQPath initialPath;
    std::string caption = "ディレクトリ選択";
    /// The chosen directory, without a trailing backslash.
    std::string result;
    int selectAndClose = 0;

    /// The path an item stands for: its root's path (kept with the root),
    /// then the names of the items below joined with "\".
    static ZQPath PathOf(const QTreeWidgetItem* item);
    /// The directory name a child item stands for.
    static std::string NameOf(const QTreeWidgetItem* item);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    void OnDestroy() override;

private:
    QTreeWidget* Tree() const;
    void AddRoot(const ZQPath& root);
    /// Reads the item's directory again: its children, each with an
    /// expander when it has subdirectories.
    void Reload(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);
    /// Opens the tree down to `path` and selects it; false (the selection
    /// stays) when a level is missing.
    bool GoDown(ZQPath path);
    void OnSelectionChanged();
    void FillFileList(const ZQPath& path);
    void SetToolTips();
    /// Takes `path` at once, or shows it in the tree.
    void GoTo(ZQPath path);
    void OnMakeDirectory();
    bool OnTreeKey(const QKeyEvent& key);
    /// Puts `path` into the path box as it is shown.
    void ShowPath(const ZQPath& path);
    /// OK on a path the user typed into the box.
    void TakeTyped(const std::string& typed);
    /// Select it again, or read it again and go into it.
    void ReloadCaret(bool goInto);

    /// The selected directory and the text the path box got for it; a
    /// different text in the box was typed.
    ZQPath m_shownFor;
    std::string m_shownPath;
};
