#pragma once
// "ジャンプディレクトリ": the jump directories, one tab per page and 44
// keyed rows per page ("C1"-"C9", "A"-"Z", "1"-"9"). A digit or letter
// picks its row and jumps; Alt with a digit shows that page. Entries and
// pages are edited here and go straight into the store, which is saved
// when the dialog closes, whatever the answer. The opener sets `jumpDir`
// (the services object's) and reads `result`, the folder chosen, after
// IDOK. User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class CRevListCtrl;
class QTabBar;
class ZQJumpDir;

class CJumpDirDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 156;
    static constexpr int kTabs = 1638;
    static constexpr int kList = 1528;
    static constexpr int kEditButton = 1300;
    static constexpr int kDeleteButton = 1279;
    static constexpr int kAddPageButton = 1301;
    static constexpr int kRenamePageButton = 1303;
    static constexpr int kDeletePageButton = 1302;

    CJumpDirDlg();

    ZQJumpDir* jumpDir = nullptr;
    std::string result;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    void OnDestroy() override;

private:
    QTabBar* Tabs() const;
    CRevListCtrl* List() const;
    int SelectedRow() const;
    /// The page the current tab shows; 0 without tabs.
    int CurrentPage() const;

    void BuildTabs();
    void FillList();
    void ShowTab(int index);
    /// The tab of page `page`, else the last one.
    void ShowPage(int page);
    void ChooseRow(int row);
    void OnEdit();
    void OnDelete();
    void OnAddPage();
    void OnDeletePage();
    void OnRenamePage();

    /// Set while the program moves the tabs, whose signals then mean nothing.
    bool m_building = false;
};
