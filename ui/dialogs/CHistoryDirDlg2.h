#pragma once
// "ディレクトリ ヒストリ": one tab per history line of every tab of both
// panes, then "命令の宛先", the destinations of commands. A digit or
// letter picks its row; Alt with a digit shows that tab; 0 cancels.
// Picking a row of a line also makes it the line's current entry. The
// history is saved when the dialog closes, whatever the answer.
//
// The opener sets `history` (the services object's); the active pane and
// its tab come from the folder factory (or stay as the opener set them
// when there is none). After IDOK it reads the chosen folder and cursor
// name and whether they came from the destinations. User-interface
// thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class CRevListCtrl;
class QTabBar;
class ZQHistoryDir;
struct ZQHistoryItem;

class CHistoryDirDlg2 : public ZQDialog {
public:
    static constexpr int kTemplateId = 238;
    static constexpr int kTabs = 1638;
    static constexpr int kList = 1639;
    /// The item data of the destinations' tab.
    static constexpr int kDestinationTab = -100;

    CHistoryDirDlg2();

    ZQHistoryDir* history = nullptr;
    int activePane = 0;
    int activeTab = 0;
    std::string resultDirectory;
    std::string resultCursor;
    bool fromDestinationHistory = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    void OnDestroy() override;

private:
    QTabBar* Tabs() const;
    CRevListCtrl* List() const;
    /// The pane and tab of the line a tab shows; false for the destinations.
    bool LineOfTab(int index, int& pane, int& tab) const;
    void BuildTabs();
    void FillList();
    void ShowTab(int index);
    void ChooseRow(int row);

    bool m_building = false;
};
