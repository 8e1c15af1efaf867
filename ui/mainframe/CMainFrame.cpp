/*
 * Builds the main window: two panes, each an information view, a tab strip and a filer view, held
 * in three nested splitters. It follows the folder factory's signals to keep tab strips, drive
 * bars and information views in step, and runs commands through m_commands, which always acts on
 * m_activePane. An application-wide event filter routes this window's keys to the split-bar mode
 * or the host's key table before widgets see them. DestroyWindow tears down in a fixed order:
 * settings saved, factory signals cut, pane commands, views, then services and the factory.
 */
#include "ui/mainframe/CMainFrame.h"

#include "options/ZQOptions.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "ui/commands/ZQPaneCommands.h"
#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/mainframe/ZQFrameCommands.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoView.h"
#include "ui/mainframe/CMainFrameVisitor.h"
#include "ui/mainframe/CSplitBar.h"
#include "ui/mainframe/CTabSplitter.h"
#include "ui/views/DIBManager.h"
#include "ui/mainframe/ZQActivatePaneEvent.h"
#include "ui/mainframe/ZQFirstPaintProbe.h"
#include "ui/mainframe/ZQFrameHost.h"
#include "ui/mainframe/ZQSplitRatio.h"
#include "ui/mainframe/ZQVisitMainFrameEvent.h"
#include "ui/framework/ZQCommandEvent.h"
#include "ui/framework/ZQFrameMessages.h"
#include "ui/framework/ZQScreenPlacement.h"
#include "ui/framework/ZQThreadHandOver.h"
#include "workers/ZQThreadList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 720;

}  // namespace

// The command set asks for the active pane through the lambda each time it runs, so a command
// follows whichever pane SetActiveView last chose.
CMainFrame::CMainFrame(ZQFrameHost* host) : m_host(host), m_commands([this] { return m_activePane; })
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral(" - zq/y"));
    // The client area reads the settings, so they come first.
    m_settings.Load();
    m_stacked = ZQOptions::SplitHorizon;
    CreateClient();
    CreateMenu();
    CreateToolBars();
    CreateStatusBar();
    CreateThreadBar();
    CreateReBar();
    LoadBarState();
    RestorePlacement();
    m_frameCommands = std::make_unique<ZQFrameCommands>(*this, m_host, m_commands);
    if (m_host)
        m_host->RegisterCommands(m_commands);
    // Installed on the whole application so eventFilter sees keys and tooltips of every widget;
    // the destructor removes it before anything is torn down.
    qApp->installEventFilter(this);
    ZQFirstPaintProbe::InstallIfAsked(*this);
    // On the 0..10000 scale the split uses, a share below 5000 leaves pane 0 the smaller, so with
    // ExpandPane the larger pane 1 starts active: 3000 ⇒ pane 1.
    const int first = ZQOptions::ExpandPane && m_settings.viewPercent < 5000 ? 1 : 0;
    SetActiveView(first);
}

CMainFrame::~CMainFrame()
{
    // The filter goes first, so no event reaches the frame while DestroyWindow takes it apart;
    // m_destroyed makes a second DestroyWindow call return at once.
    qApp->removeEventFilter(this);
    DestroyWindow();
}

void CMainFrame::CreateClient()
{
    // Stacked: the information views in a column on the left and the panes
    // one above the other; else the information views in a row on top and
    // the panes side by side.
    const Qt::Orientation across = m_stacked ? Qt::Horizontal : Qt::Vertical;
    const Qt::Orientation along = m_stacked ? Qt::Vertical : Qt::Horizontal;
    m_mainSplitter = new CSplitBar(across, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    // Both inner splitters lie along the same axis, so pane i's information view faces pane i's
    // list.
    m_infoSplitter = new CSplitBar(along, m_mainSplitter);
    m_infoSplitter->setObjectName(QStringLiteral("infoSplitter"));
    m_fileSplitter = new CSplitBar(along, m_mainSplitter);
    m_fileSplitter->setObjectName(QStringLiteral("fileSplitter"));
    m_mainSplitter->addWidget(m_infoSplitter);
    m_mainSplitter->addWidget(m_fileSplitter);
    // The information area keeps its size when the window grows.
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    CreateViews();
    setCentralWidget(m_mainSplitter);
    // The strips start empty: the panes' tabs reach them as the factory
    // restores them.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetInstance()) {
        ConnectSignals(*factory);
        // The pane commands hold the views by reference, so they are made only after CreateViews.
        for (int pane = 0; pane < 2; ++pane)
            m_paneCommands[pane] = std::make_unique<ZQPaneCommands>(*m_views[pane], *factory, m_commands);
    }
}

void CMainFrame::CreateViews()
{
    for (int pane = 0; pane < 2; ++pane) {
        m_infoViews[pane] = CInfoView::Create(pane, m_stacked, m_infoSplitter);
        m_infoSplitter->addWidget(m_infoViews[pane]);

        m_tabSplitters[pane] = new CTabSplitter(m_fileSplitter);
        m_tabSplitters[pane]->setObjectName(QStringLiteral("tabSplitter%1").arg(pane));
        // Pane 0's strip is on top only when the panes are stacked.
        m_tabSplitters[pane]->CreateTabStrip(pane == 1 || !m_stacked);
        m_fileSplitter->addWidget(m_tabSplitters[pane]);

        m_views[pane] = new CFilerView(pane);
        // The rectangles are read each time the source is called, in global coordinates, so the
        // view always gets the live layout of both panes.
        m_views[pane]->SetViewRectsSource([this] {
            ZQViewRects rects;
            for (int p = 0; p < 2; ++p) {
                rects.filer[p] = GetFilerViewRect(p);
                rects.info[p] = GetInfoViewRect(p);
            }
            rects.stacked = m_stacked;
            return rects;
        });
        m_tabSplitters[pane]->SetPaneView(m_views[pane]);
        m_views[pane]->ActivatePaneRequested.Connect(this, &CMainFrame::OnActivateRequest);
        m_views[pane]->CommandIssued.Connect(this, &CMainFrame::OnViewCommand);
        m_views[pane]->StatusText.Connect(this, &CMainFrame::OnViewStatusText);
        ScreenSettingsChanged.Connect(m_views[pane], &CFilerView::OnScreenSettingsChanged);
        // Initial updates run after the signals are connected, so anything a view emits while
        // starting reaches the frame.
        m_views[pane]->OnInitialUpdate();
        m_infoViews[pane]->AttachFilerView(m_views[pane]);
        m_infoViews[pane]->SetViewRectsSource([view = m_views[pane]] { return view->GetViewRects(); });
        m_infoViews[pane]->ActivatePaneRequested.Connect(this, &CMainFrame::OnActivateRequest);
        m_infoViews[pane]->PaneCommandIssued.Connect(this, &CMainFrame::OnInfoViewCommand);
        m_infoViews[pane]->StatusText.Connect(this, &CMainFrame::OnViewStatusText);
        m_infoViews[pane]->OnInitialUpdate();
    }
    // Colours are applied once both panes' views exist.
    ApplyColors();
    // The strip's signal carries only the tab, so each pane has its own handler.
    m_tabSplitters[0]->TabChosen.Connect(this, &CMainFrame::OnTabChosen0);
    m_tabSplitters[1]->TabChosen.Connect(this, &CMainFrame::OnTabChosen1);
}

void CMainFrame::ConnectSignals(ZQFolderFactory& factory)
{
    factory.TabChanged.Connect(this, &CMainFrame::OnTabChanged);
    factory.PaneContentsChanged.Connect(this, &CMainFrame::OnPaneContentsChanged);
    factory.ActivePaneChanged.Connect(this, &CMainFrame::OnActivePaneChanged);
    // The one signal here that is the frame's own; DisconnectSignals leaves it, cutting only the
    // factory's seven.
    ScreenSettingsChanged.Connect(this, &CMainFrame::OnScreenSettingsChanged);
    factory.TabInserted.Connect(this, &CMainFrame::OnTabInserted);
    factory.TabRemoved.Connect(this, &CMainFrame::OnTabRemoved);
    factory.TabCaptionChanged.Connect(this, &CMainFrame::OnTabCaptionChanged);
    factory.TabSelected.Connect(this, &CMainFrame::OnTabSelected);
}

void CMainFrame::DisconnectSignals(ZQFolderFactory& factory)
{
    factory.TabChanged.DisconnectReceiver(this);
    factory.PaneContentsChanged.DisconnectReceiver(this);
    factory.ActivePaneChanged.DisconnectReceiver(this);
    factory.TabInserted.DisconnectReceiver(this);
    factory.TabRemoved.DisconnectReceiver(this);
    factory.TabCaptionChanged.DisconnectReceiver(this);
    factory.TabSelected.DisconnectReceiver(this);
}

void CMainFrame::RestorePlacement()
{
    const ZQWindowPlacement& placement = m_settings.placement;
    // The saved corner is the frame's, so the title bar comes back where
    // it was; a rectangle left on a screen that is gone comes onto one.
    if (placement.HasNormalRect())
        ZQScreenPlacement::Place(*this, QRect(placement.left, placement.top, placement.right - placement.left,
                                              placement.bottom - placement.top));
    else
        resize(kDefaultWidth, kDefaultHeight);
    // Maximising after the normal rectangle is set means un-maximising returns to the saved
    // rectangle.
    if (placement.IsMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

CFilerView* CMainFrame::GetFilerView(int pane) const
{
    // & 1 keeps every index within the two slots: 2 ⇒ 0, -1 ⇒ 1.
    return m_views[pane & 1];
}

CInfoView* CMainFrame::GetInfoView(int pane) const
{
    return m_infoViews[pane & 1];
}

QRect CMainFrame::GetFilerViewRect(int pane) const
{
    const QWidget* view = m_views[pane & 1];
    // Global coordinates; once DestroyWindow has nulled the views an empty rectangle comes back.
    return view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : QRect();
}

QRect CMainFrame::GetInfoViewRect(int pane) const
{
    const QWidget* view = m_infoViews[pane & 1];
    return view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : QRect();
}

int CMainFrame::ActivatePane(int pane)
{
    pane &= 1;
    // The split is reapplied only when Enlarge changes the ratio, so activating an already
    // enlarged pane does not relayout.
    if (ZQOptions::ExpandPane) {
        const int enlarged = ZQSplitRatio::Enlarge(pane, m_settings.viewPercent);
        if (enlarged != m_settings.viewPercent) {
            m_settings.viewPercent = enlarged;
            ApplyFileSplit(0);
        }
    }
    SetActiveView(pane);
    // The factory hears of the change only after focus has moved, and the masked pane is returned.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->NotifyCurrentTabChanged(pane);
    return pane;
}

void CMainFrame::PostActivatePane(int pane)
{
    // Posted, so activation runs later from event() rather than inside the caller, such as a
    // factory signal.
    QCoreApplication::postEvent(this, new ZQActivatePaneEvent(pane & 1));
}

void CMainFrame::SetActiveView(int pane)
{
    m_activePane = pane & 1;
    if (CFilerView* view = m_views[m_activePane])
        view->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::SetStatusText(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text));
}

void CMainFrame::RefreshPane(int pane)
{
    pane &= 1;
    // Redraws both information blocks and hands the drive bar the current folder; the bar holds it
    // back while the user is editing.
    if (CInfoView* info = m_infoViews[pane]) {
        info->InvalidateDriveBlock();
        info->InvalidateItemBlock();
    }
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    const ZQFileOperator* list = factory ? factory->GetCurrentList(pane) : nullptr;
    if (list && m_driveBars[pane])
        m_driveBars[pane]->SetPathText(list->GetDisplayPath());
}

void CMainFrame::RenameTab(int pane, int tab)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQPane* tabs = factory ? factory->GetPane(pane) : nullptr;
    const ZQTab* entry = tabs ? tabs->GetTab(tab) : nullptr;
    if (!entry)
        return;
    const ZQFileOperator* list = entry->GetList();
    std::string text = list ? list->GetPath().GetAbbreviated() : std::string();
    // A locked tab's text is bracketed: "x" ⇒ "[x]"; a tab without a list shows "" or "[]".
    if (entry->IsLocked())
        text = "[" + text + "]";
    m_tabSplitters[pane & 1]->SetTabText(tab, text);
}

void CMainFrame::OnTabChanged(int pane, int tab)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    const ZQPane* tabs = factory ? factory->GetPane(pane) : nullptr;
    if (!tabs)
        return;
    // Only a change to the tab on show redraws the pane; every change renames the tab and updates
    // commands.
    if (tab == tabs->GetCurrentIndex())
        RefreshPane(pane);
    RenameTab(pane, tab);
    UpdateCommandUI();
}

void CMainFrame::OnPaneContentsChanged(int pane)
{
    RefreshPane(pane);
}

void CMainFrame::OnActivePaneChanged(int pane)
{
    PostActivatePane(pane);
}

void CMainFrame::OnScreenSettingsChanged()
{
    RefreshPane(0);
    RefreshPane(1);
}

void CMainFrame::OnTabInserted(int pane, int tab, const char* caption)
{
    // The factory's index is checked, since only panes 0 and 1 have strips; a null caption becomes
    // empty.
    if (pane == 0 || pane == 1)
        m_tabSplitters[pane]->InsertTab(tab, caption ? caption : "");
}

void CMainFrame::OnTabRemoved(int pane, int tab)
{
    if (pane == 0 || pane == 1)
        m_tabSplitters[pane]->DeleteTab(tab);
}

void CMainFrame::OnTabCaptionChanged(int pane, int tab)
{
    if (pane == 0 || pane == 1)
        RenameTab(pane, tab);
}

void CMainFrame::OnTabSelected(int pane, int tab)
{
    if (pane == 0 || pane == 1)
        m_tabSplitters[pane]->SelectTab(tab);
}

void CMainFrame::OnTabChosen0(int tab)
{
    // The factory selects the tab first, so ActivatePane reports the newly chosen tab as current.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->SelectTab(0, tab);
    ActivatePane(0);
}

void CMainFrame::OnTabChosen1(int tab)
{
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->SelectTab(1, tab);
    ActivatePane(1);
}

void CMainFrame::OnActivateRequest(int pane)
{
    ActivatePane(pane);
}

void CMainFrame::OnViewCommand(int id)
{
    OnCommand(id);
}

void CMainFrame::OnViewStatusText(const char* text)
{
    SetStatusText(text ? text : "");
}

// The split lengths are taken from the main splitter, whose size is known
// as soon as the window has one; the cells of the inner splitters are laid
// out only later.
void CMainFrame::ApplyInfoSplit()
{
    if (!m_infoSplitter)
        return;
    // The length along the inner splitters' axis: the height when stacked, else the width; one
    // handle is taken off before splitting.
    const int length = m_stacked ? m_mainSplitter->height() : m_mainSplitter->width();
    const int bar = m_infoSplitter->handleWidth();
    const auto [first, second] = ZQSplitRatio::Split(std::max(0, length - bar), 0, bar, m_settings.infoPercent, 1);
    m_infoSplitter->setSizes({first, second});
}

void CMainFrame::ApplyFileSplit(int leastSecond)
{
    if (!m_fileSplitter)
        return;
    const int length = m_stacked ? m_mainSplitter->height() : m_mainSplitter->width();
    const int bar = m_fileSplitter->handleWidth();
    const auto [first, second] =
        ZQSplitRatio::Split(std::max(0, length - bar), 0, bar, m_settings.viewPercent, leastSecond);
    m_fileSplitter->setSizes({first, second});
}

void CMainFrame::OnSplitBarMoved()
{
    if (!m_infoSplitter || !m_fileSplitter)
        return;
    // Each share is the first cell over both cells and the handle: 500, 495 and a 5-pixel handle ⇒
    // 500 of 1000.
    const int infoTotal = m_infoSplitter->FirstSize() + m_infoSplitter->SecondSize() + m_infoSplitter->handleWidth();
    m_settings.infoPercent = ZQSplitRatio::ShareOf(m_infoSplitter->FirstSize(), infoTotal);
    const int fileTotal = m_fileSplitter->FirstSize() + m_fileSplitter->SecondSize() + m_fileSplitter->handleWidth();
    m_settings.viewPercent = ZQSplitRatio::ShareOf(m_fileSplitter->FirstSize(), fileTotal);
}

void CMainFrame::StepViewPercent(bool up)
{
    m_settings.viewPercent = up ? ZQSplitRatio::StepUp(m_settings.viewPercent)
                                : ZQSplitRatio::StepDown(m_settings.viewPercent);
    ApplyFileSplit(0);
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    SizeReBarBands();
    if (!m_mainSplitter)
        return;
    // The "placed" property on the splitter makes this run on the first resize only.
    if (!m_mainSplitter->property("placed").toBool()) {
        // The information area gets its stored size once; afterwards it
        // keeps whatever size the user gives it.
        const int length = m_stacked ? m_mainSplitter->width() : m_mainSplitter->height();
        const int bar = m_mainSplitter->handleWidth();
        // The stored size is clamped to what fits: length 1000, handle 5, splitPos 1200 ⇒ 995 and
        // 0.
        const int first = std::clamp(m_settings.splitPos, 0, std::max(0, length - bar));
        m_mainSplitter->setSizes({first, std::max(0, length - bar - first)});
        m_mainSplitter->setProperty("placed", true);
    }
    // The inner ratios are reapplied on every resize, so both splits keep their shares as the
    // window changes size.
    ApplyInfoSplit();
    ApplyFileSplit(1);
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Wallpapers placed on the screen move against the window.
    for (int pane = 0; pane < 2; ++pane) {
        if (m_views[pane])
            m_views[pane]->update();
        if (m_infoViews[pane])
            m_infoViews[pane]->update();
    }
}

bool CMainFrame::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // Every custom event is answered true, so QMainWindow never handles it again.
    if (type == FrameEventType(WM_VISIT_MAINFRAME)) {
        try {
            static_cast<ZQVisitMainFrameEvent*>(event)->GetVisitor().Visit(*this);
        } catch (...) {
            // A visitor's failure must not reach the event loop; its
            // sender has moved on or gets its visitor back as it is.
        }
        return true;
    }
    if (type == FrameEventType(WM_ACTIVATE_PANE)) {
        ActivatePane(static_cast<ZQActivatePaneEvent*>(event)->Pane());
        return true;
    }
    if (type == ZQCommandEvent::EventType()) {
        OnCommand(static_cast<ZQCommandEvent*>(event)->Id());
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Taken over before the type is read, since as an application filter this sees events posted
    // from other threads first.
    TakeOverEvent(event);
    const QEvent::Type type = event->type();
    // While the split bar moves, every key in this window is eaten: accepting ShortcutOverride
    // keeps shortcuts from taking it, so it comes back as a KeyPress, and only KeyPress acts, so
    // each key acts once.
    if (m_splitBarMoving && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            event->accept();
            if (type == QEvent::KeyPress)
                OnSplitBarMoveKey(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
    }
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && m_keyTableOn && m_host) {
        // The key table comes before menu mnemonics and the widgets' own
        // keys, for every widget of this window but none of another.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // An id of 0 means the table has no command for the key, which then goes on to
            // mnemonics and widgets.
            const int id = m_host->TranslateAccelerator(ZQKeyMap::FromEvent(*static_cast<QKeyEvent*>(event)));
            if (id != 0) {
                event->accept();
                if (type == QEvent::KeyPress)
                    OnCommand(id);
                return true;
            }
        }
    }
    if (type == QEvent::ToolTip) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && button->window() == this && button->defaultAction()) {
            QAction* action = button->defaultAction();
            // The tooltip is rebuilt from the action's command id each time it is asked; the event
            // still goes on, so Qt shows the new text.
            action->setToolTip(QString::fromStdString(ToolTipText(action->data().toInt())));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    const std::string blocker = ClosingBlocker();
    if (!blocker.empty()) {
        // Called on the user-interface thread, so the box shows at once; the close is refused and
        // nothing is saved.
        ZQUi().MessageBox(blocker, "終了", MB_OK | MB_ICONERROR);
        event->ignore();
        return;
    }
    // Only the bar state is saved on close; the window's own settings wait for DestroyWindow.
    SaveBarState();
    event->accept();
}

void CMainFrame::SaveSettings()
{
    ZQWindowPlacement& placement = m_settings.placement;
    const bool maximized = isMaximized();
    const bool minimized = isMinimized();
    const QRect normal = ZQScreenPlacement::SavedRect(*this);
    placement.left = normal.left();
    placement.top = normal.top();
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    // Minimised ⇒ kShowMinimized, maximised ⇒ kShowMaximized, else 1; the restore flag is set when
    // maximised, cleared when normal, and left as it was when minimised, so a window minimised
    // from maximised comes back maximised.
    placement.showCmd = minimized ? ZQMainFrameSettings::kShowMinimized
                                  : maximized ? ZQMainFrameSettings::kShowMaximized : 1;
    if (maximized)
        placement.flags |= ZQMainFrameSettings::kRestoreToMaximized;
    else if (!minimized)
        placement.flags &= ~ZQMainFrameSettings::kRestoreToMaximized;
    if (m_mainSplitter) {
        // A stacked information column held at the room its rows need
        // shows the same at the stored size, which the other layout uses too.
        const int least = m_stacked ? m_infoSplitter->minimumSizeHint().width() : 0;
        // Kept only when the column sits at its least size and the stored one is no larger: least
        // 120, stored 80, shown 120 ⇒ 80 stays; anything else stores the shown size.
        if (m_mainSplitter->FirstSize() != least || m_settings.splitPos > least)
            m_settings.splitPos = m_mainSplitter->FirstSize();
    }
    m_settings.SaveWindow();
    m_settings.SaveColors();
}

void CMainFrame::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_clock)
        m_clock->stop();
    // Settings read the splitters and window geometry, so they are saved while these still exist.
    SaveSettings();
    // Shutting the services down still delivers the factory's posted
    // changes; the panes they would redraw are gone by then.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        DisconnectSignals(*factory);
    // The panes' commands work on the views and the factory, which go next.
    for (std::unique_ptr<ZQPaneCommands>& commands : m_paneCommands)
        commands.reset();
    // The views follow the folder factory and must not outlive it; they
    // save their own settings as they go.
    hide();
    // takeCentralWidget hands over the splitter tree, and deleting it destroys every view; the
    // nulled members keep later events and accessors off the dead widgets.
    delete takeCentralWidget();
    m_mainSplitter = m_infoSplitter = m_fileSplitter = nullptr;
    for (int pane = 0; pane < 2; ++pane) {
        m_tabSplitters[pane] = nullptr;
        m_views[pane] = nullptr;
        m_infoViews[pane] = nullptr;
    }
    // Taking the views down moves the focus from one to the other; the
    // pane the user left active is the one the history and tab state keep.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->SetActivePaneIndex(m_activePane);
    DIBManager::Destroy();
    if (m_host)
        m_host->ShutdownServices();
    // The factory goes last, after the views that follow it and the services.
    ZQFolderFactory::Shutdown();
}

bool CMainFrame::OnCommand(int id)
{
    const bool handled = m_commands.Execute(id);
    // The command interface is updated only when a command ran.
    if (handled)
        UpdateCommandUI();
    return handled;
}

void CMainFrame::OnInfoViewCommand(int pane, int id)
{
    if (m_commands.ExecuteOnPane(pane, id))
        UpdateCommandUI();
}

void CMainFrame::BeginSplitBarMove()
{
    m_splitBarMoving = true;
    // The starting ratios are kept for Escape; while m_splitBarMoving is set, eventFilter sends
    // every key here.
    m_splitBarStart = m_settings.viewPercent;
    m_infoBarStart = m_settings.infoPercent;
    SetStatusText("矢印キーでスプリットバーを移動し、Enterで確定、Escで取り消します");
}

void CMainFrame::OnSplitBarMoveKey(int key)
{
    constexpr int kStep = 100;
    // Only arrows along the panes' axis move the bar: Up and Down when stacked, Left and Right
    // otherwise.
    const bool along = m_stacked ? key == Qt::Key_Up || key == Qt::Key_Down : key == Qt::Key_Left || key == Qt::Key_Right;
    if (along) {
        // The information views stand over (or beside) the lists and move
        // with them, as far as each can.
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? kStep : -kStep;
        // One step is 100 of the 0..10000 range, clamped at the ends: 9950 + 100 ⇒ 10000.
        m_settings.viewPercent = std::clamp(m_settings.viewPercent + step, 0, 10000);
        m_settings.infoPercent = std::clamp(m_settings.infoPercent + step, 0, 10000);
        ApplyFileSplit(0);
        ApplyInfoSplit();
        return;
    }
    if (key == Qt::Key_Escape) {
        m_settings.viewPercent = m_splitBarStart;
        m_settings.infoPercent = m_infoBarStart;
        ApplyFileSplit(0);
        ApplyInfoSplit();
    } else if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    m_splitBarMoving = false;
    SetStatusText({});
}

void CMainFrame::OnEnlargeWindow()
{
    // Minimised ⇒ normal, normal ⇒ maximised, maximised ⇒ unchanged; OnShrinkWindow steps the
    // other way.
    if (isMaximized())
        return;
    if (isMinimized())
        showNormal();
    else
        showMaximized();
}

void CMainFrame::OnShrinkWindow()
{
    if (isMaximized())
        showNormal();
    else if (!isMinimized())
        showMinimized();
}

void CMainFrame::OnRedrawAll()
{
    for (int pane = 0; pane < 2; ++pane) {
        if (m_views[pane])
            m_views[pane]->update();
    }
    RefreshPane(0);
    RefreshPane(1);
}

bool CMainFrame::AnyCommandBusy() const
{
    return m_host && m_host->AnyCommandBusy();
}

std::string CMainFrame::ClosingBlocker() const
{
    const bool command = AnyCommandBusy();
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->ForgetEndedChangers();
    ZQThreadList* threads = ZQThreadList::Get();
    const bool workers = threads && threads->AnyRunning();
    if (!command && !workers)
        return {};
    // Each running kind is added: a busy command and workers named "a" ⇒ "終了していない処理があります(命令)(a)".
    std::string text = "終了していない処理があります";
    if (command)
        text += "(命令)";
    if (workers)
        text += "(" + threads->RunningNames() + ")";
    return text;
}
