#pragma once
// The file manager's one main window. It lays out the tool bars, the two
// drive bars in their rebar, the status bar with date and time, the
// thread-information bar, and the client area: an information view and a
// tabbed file view for each of the two panes, in splitters whose shares it
// keeps in the registry store with the window's placement and the eight
// display colours. It follows the folder factory's signals with the tab
// strips and drive bars, runs the requests other threads send the main
// window (visitors, pane activation, command progress), hands every command
// id from its menus, tool bars and keys to its dispatcher, which runs it
// with the active pane's commands, the frame's (ZQFrameCommands) or the
// application's, refuses to close while work runs, and takes the process's
// services down in order when destroyed.
//
// Made once by the application, which owns it and the host it is given.
// User-interface thread only.

#include "common/sigslot.h"
#include "ui/commands/ZQCommandDispatcher.h"
#include "ui/mainframe/ZQMainFrameSettings.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDiskInfoDlgBar;
class CFilerView;
class CInfoView;
class CReBar;
class CSplitBar;
class CTabSplitter;
class CThreadInfoDlgBar;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class ZQFolderFactory;
class ZQFrameCommands;
class ZQFrameHost;
class ZQPaneCommands;
struct ZQMenuItem;

class CMainFrame final : public QMainWindow, public sigslot::has_slots {
public:
    /// Where "zq/y Webページへ" goes.
    static constexpr const char* kWebPage = "https://www.example.com/zqy/";
    /// The status-bar timer's period: the date and time are shown anew.
    static constexpr int kClockPeriodMs = 10000;

    /// Builds the whole window from the stored settings and shows it.
    /// `host` may be null (tests); the frame does not own it.
    explicit CMainFrame(ZQFrameHost* host);
    ~CMainFrame() override;

    /// The pane's file view and information view (only bit 0 of `pane`
    /// counts).
    CFilerView* GetFilerView(int pane) const;
    CInfoView* GetInfoView(int pane) const;
    /// The views' rectangles on the screen; empty when there is none.
    QRect GetFilerViewRect(int pane) const;
    QRect GetInfoViewRect(int pane) const;

    /// Makes the pane the active one: its view gets the focus, the active
    /// pane is enlarged when the option says so, and the folder factory
    /// tells the pane's listeners. The pane number.
    int ActivatePane(int pane);
    /// ActivatePane later, from the event loop.
    void PostActivatePane(int pane);
    int GetActivePane() const { return m_activePane; }

    /// The text of the status bar's message pane.
    void SetStatusText(const std::string& text);

    /// Runs a command as a menu item does, through the dispatcher. True
    /// when someone handled it.
    bool OnCommand(int id);
    /// The one dispatcher of the window's commands, where the application
    /// and the automation objects register and run theirs too.
    ZQCommandDispatcher& GetCommands() { return m_commands; }

    /// Runs the destruction sequence: saves the window's settings, then
    /// shuts down the bitmap cache, the application's services and the
    /// folder factory. Runs once; the destructor runs it when nobody did.
    void DestroyWindow();

    // The parts, for the application and for tests.
    bool IsStacked() const { return m_stacked; }
    const ZQMainFrameSettings& GetSettings() const { return m_settings; }
    /// Stores one of the eight colours; the views show it at once.
    void SetColor(ZQFrameColor which, plat::DWORD color);
    CDiskInfoDlgBar* GetDriveBar(int pane) const { return m_driveBars[pane & 1]; }
    CTabSplitter* GetTabSplitter(int pane) const { return m_tabSplitters[pane & 1]; }
    CThreadInfoDlgBar* GetThreadBar() const { return m_threadBar; }
    CReBar* GetReBar() const { return m_reBar; }
    CSplitBar* GetMainSplitter() const { return m_mainSplitter; }
    CSplitBar* GetInfoSplitter() const { return m_infoSplitter; }
    CSplitBar* GetFileSplitter() const { return m_fileSplitter; }
    /// The tool bar with a bar id of the window (130, 131, 132, 133, 137).
    QToolBar* GetToolBar(int barId) const;
    QLabel* GetDateLabel() const { return m_dateLabel; }
    QLabel* GetTimeLabel() const { return m_timeLabel; }
    /// The action of a command in the menu or a tool bar; null when none.
    QAction* GetAction(int id) const;
    /// Prepares a pop-up of the menu as opening it does.
    void PreparePopup(QMenu* popup);
    /// The tool tip of a tool-bar button, with the folders in it readable.
    std::string ToolTipText(int id) const;

    /// " 12/14" and "10:40  ": the status bar's date and time texts.
    static std::string FormatStatusDate(int month, int day);
    static std::string FormatStatusTime(int hour, int minute);

    // What the frame's commands ask of the window (ZQFrameCommands).

    /// Shows or hides a tool bar or the status bar.
    void ToggleBar(QWidget* bar);
    /// The screen settings sheet; the views take what it changed.
    void OnScreenSettings();
    void OnThreadProgress();
    void OnSplitBarMoved();
    /// The keyboard move of the file split bar: the arrows along the bar
    /// move it and the information views' bar with it, Enter keeps them,
    /// Escape puts them back; other keys do nothing meanwhile.
    void BeginSplitBarMove();
    void StepViewPercent(bool up);
    void OnEnlargeWindow();
    void OnShrinkWindow();
    void OnRedrawAll();

    /// Emitted after the screen settings closed, whatever their answer.
    sigslot::signal0 ScreenSettingsChanged;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    // Creation (CMainFrame.cpp).
    void CreateClient();
    void CreateViews();
    void ConnectSignals(ZQFolderFactory& factory);
    void DisconnectSignals(ZQFolderFactory& factory);
    void RestorePlacement();

    // Bars (CMainFrameBars.cpp).
    void CreateToolBars();
    void CreateStatusBar();
    void CreateThreadBar();
    void CreateReBar();
    void UpdateClock();
    void LoadBarState();
    void SaveBarState() const;
    void SizeReBarBands();
    void OnReBarLayoutChanged();
    void OnThreadBarReturnFocus();
    void OnDriveBarFocus(bool focus);

    // Menu and tool tips (CMainFrameMenu.cpp).
    void CreateMenu();
    void AddPopup(QMenu* menu, const ZQMenuItem& popup);
    void FillPopup(QMenu* menu);
    void AddMenuItems(QMenu* menu, const std::vector<ZQMenuItem>& items);
    QAction* MakeAction(int id);
    void UpdateCommandUI();
    void PrepareFilePopup(QMenu* popup);
    void PrepareDirectoryPopup(QMenu* popup);
    void PrepareExecutePopup(QMenu* popup);
    void PrepareGeneratedPopup(QMenu* popup, int firstId, int lastId, bool dropFirst);

    // Screen settings (CMainFrameScreenSettings.cpp).
    /// Gives the views the frame's colours.
    void ApplyColors();

    // The split bar's keyboard move and closing (CMainFrame.cpp).
    void OnSplitBarMoveKey(int key);
    bool AnyCommandBusy() const;
    std::string ClosingBlocker() const;

    // Panes and splits (CMainFrame.cpp).
    void RefreshPane(int pane);
    void RenameTab(int pane, int tab);
    void ApplyInfoSplit();
    void ApplyFileSplit(int leastSecond);
    void SetActiveView(int pane);
    void SaveSettings();

    // Folder factory signals.
    void OnTabChanged(int pane, int tab);
    void OnPaneContentsChanged(int pane);
    void OnActivePaneChanged(int pane);
    void OnScreenSettingsChanged();
    void OnTabInserted(int pane, int tab, const char* caption);
    void OnTabRemoved(int pane, int tab);
    void OnTabCaptionChanged(int pane, int tab);
    void OnTabSelected(int pane, int tab);
    void OnTabChosen0(int tab);
    void OnTabChosen1(int tab);
    void OnActivateRequest(int pane);
    void OnViewCommand(int id);
    /// A command an information view issued for its own pane.
    void OnInfoViewCommand(int pane, int id);
    void OnViewStatusText(const char* text);

    ZQFrameHost* m_host;
    ZQMainFrameSettings m_settings;
    bool m_stacked = false;
    int m_activePane = 0;
    bool m_keyTableOn = true;
    /// The file split bar follows the arrow keys; its share and the
    /// information split's before.
    bool m_splitBarMoving = false;
    int m_splitBarStart = 0;
    int m_infoBarStart = 0;
    bool m_destroyed = false;

    std::map<int, QToolBar*> m_toolBars;
    std::map<int, QAction*> m_actions;
    /// The menus of the bar not opened yet, with the items they will get.
    std::map<QMenu*, const std::vector<ZQMenuItem>*> m_unfilledPopups;
    CDiskInfoDlgBar* m_driveBars[2] = {nullptr, nullptr};
    CReBar* m_reBar = nullptr;
    CThreadInfoDlgBar* m_threadBar = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QTimer* m_clock = nullptr;

    CSplitBar* m_mainSplitter = nullptr;
    CSplitBar* m_infoSplitter = nullptr;
    CSplitBar* m_fileSplitter = nullptr;
    CTabSplitter* m_tabSplitters[2] = {nullptr, nullptr};
    CFilerView* m_views[2] = {nullptr, nullptr};
    CInfoView* m_infoViews[2] = {nullptr, nullptr};

    // The dispatcher outlives the controllers that register with it.
    ZQCommandDispatcher m_commands;
    std::unique_ptr<ZQPaneCommands> m_paneCommands[2];
    std::unique_ptr<ZQFrameCommands> m_frameCommands;
};
