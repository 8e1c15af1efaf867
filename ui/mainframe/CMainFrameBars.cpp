// The main window's bars: tool bars, the status bar with its date and
// time, the thread-information bar and the drive bars' rebar.

#include "ui/mainframe/CMainFrame.h"

#include "filelist/ZQFolderFactory.h"
#include "operations/ZQCommandThread.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "ui/mainframe/CDiskInfoDlgBar.h"
#include "ui/mainframe/CReBar.h"
#include "ui/mainframe/CThreadInfoDlgBar.h"
#include "common/commands/ZQCommandIds.h"
#include "common/commands/ZQCommandTable.h"
#include "ui/mainframe/ZQToolBarIcons.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTimer>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <initializer_list>

namespace {

// Builds the main window's bars and keeps their layout. Each tool bar comes from a fixed table of
// bar ids and command ids. The status bar carries date and time labels that a timer refreshes. The
// thread-information bar and the rebar holding the two drive bars sit in fixed tool-bar hosts that
// span the window. The rebar's break and first band width go to the settings, the width as a share
// of the window in units of 1/10000. The bars' layout and the status bar's visibility are read
// from and written to one profile section.
constexpr char kBarStateSection[] = "Options\\Screen\\BarState";
constexpr char kBarStateEntry[] = "State";
constexpr char kStatusBarEntry[] = "StatusBar";

// One tool bar: its id, its caption, the area it starts in, and its buttons in order.
struct ToolBarSpec {
    int barId;
    const char* caption;
    Qt::ToolBarArea area;
    std::initializer_list<int> buttons;  // 0: separator
};

// Within one area the bars are added in this order; bar 131 holds the nine consecutive ids from
// kCmdJumpDirectory1.
const ToolBarSpec kToolBars[] = {
    {130, "ディレクトリ移動", Qt::LeftToolBarArea,
     {kCmdHistoryBack, kCmdHistoryForward, kCmdDirectoryHistory, 0, kCmdParentDirectory, kCmdTreeSelect,
      kCmdChangeDrive, kCmdSystemFolder, 0, kCmdJumpDirectory}},
    {131, "よく使うディレクトリ", Qt::LeftToolBarArea,
     {kCmdJumpDirectory1, kCmdJumpDirectory1 + 1, kCmdJumpDirectory1 + 2, 0, kCmdJumpDirectory1 + 3,
      kCmdJumpDirectory1 + 4, kCmdJumpDirectory1 + 5, 0, kCmdJumpDirectory1 + 6, kCmdJumpDirectory1 + 7,
      kCmdJumpDirectory1 + 8}},
    {137, "編集", Qt::RightToolBarArea, {kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste, 0, kCmdCopyNames}},
    {132, "表示内容", Qt::RightToolBarArea, {kCmdSwapPanes, 0, kCmdNameWidthDown, kCmdNameWidthUp, 0, kCmdDisplayMask}},
    {133, "一時的なソート", Qt::RightToolBarArea,
     {kCmdSortByName, kCmdSortByExtension, kCmdSortBySize, kCmdSortByCreationTime, kCmdSortByAccessTime,
      kCmdSortByWriteTime, kCmdNoSort, 0, kCmdSortWrite}},
};

/// Hosts a bar that is not a tool bar in a tool-bar area, so that it
/// takes the whole width above or below the panes.
void MakeHost(QMainWindow& frame, const char* name, QWidget* bar, Qt::ToolBarArea area)
{
    auto* host = new QToolBar(&frame);
    host->setObjectName(QString::fromLatin1(name));
    // A host that can neither move nor float keeps its bar docked at the given edge.
    host->setMovable(false);
    host->setFloatable(false);
    host->setAllowedAreas(area);
    host->setContentsMargins(0, 0, 0, 0);
    // Both the host's margins and its layout's margins are zeroed so the hosted bar reaches its
    // edges.
    host->layout()->setContentsMargins(0, 0, 0, 0);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    host->addWidget(bar);
    // Never part of the tool-bar toggles.
    host->toggleViewAction()->setVisible(false);
    frame.addToolBar(area, host);
}

}  // namespace

void CMainFrame::CreateToolBars()
{
    for (const ToolBarSpec& spec : kToolBars) {
        auto* bar = new QToolBar(QString::fromUtf8(spec.caption), this);
        // saveState and restoreState identify tool bars by object name, so these names must stay
        // the same for stored layouts to apply.
        bar->setObjectName(QStringLiteral("toolBar%1").arg(spec.barId));
        bar->setIconSize(QSize(16, 16));
        for (int id : spec.buttons) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = MakeAction(id);
            // An action that already has an icon keeps it; the callback repaints this bar and does
            // nothing once the bar is deleted, because the QPointer is then null.
            if (action->icon().isNull())
                action->setIcon(ZQToolBarIcons::Icon(id, [bar = QPointer<QToolBar>(bar)] {
                    if (bar)
                        bar->update();
                }));
            bar->addAction(action);
            // The buttons' events pass through the frame's eventFilter.
            if (QWidget* button = bar->widgetForAction(action))
                button->installEventFilter(this);
        }
        addToolBar(spec.area, bar);
        // Keyed by bar id for GetToolBar; a repeated id would replace the earlier bar.
        m_toolBars[spec.barId] = bar;
    }
}

QToolBar* CMainFrame::GetToolBar(int barId) const
{
    const auto found = m_toolBars.find(barId);
    return found == m_toolBars.end() ? nullptr : found->second;
}

void CMainFrame::ToggleBar(QWidget* bar)
{
    // A null bar is ignored.
    if (bar)
        bar->setVisible(!bar->isVisible());
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("id%1").arg(kCmdToggleStatusBar));
    m_dateLabel = new QLabel(bar);
    m_dateLabel->setObjectName(QStringLiteral("id102"));
    m_timeLabel = new QLabel(bar);
    m_timeLabel->setObjectName(QStringLiteral("id103"));
    // As permanent widgets the date and time stay on the right and are not covered by messages.
    bar->addPermanentWidget(m_dateLabel);
    bar->addPermanentWidget(m_timeLabel);
    // Status texts come from the frame and, through the UI service, from
    // the core; all of them end in this bar, which shows the names in them
    // readably. A readable text shows as it is, so this settles at once.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        const std::string text = message.toStdString();
        const std::string shown = plat::NameForDisplay(text);
        // Only a changed text is shown again; otherwise each showMessage would raise
        // messageChanged once more.
        if (shown != text)
            bar->showMessage(QString::fromStdString(shown));
    });
    // Fills the labels at once instead of waiting for the first tick.
    UpdateClock();
    m_clock = new QTimer(bar);
    m_clock->setInterval(kClockPeriodMs);
    connect(m_clock, &QTimer::timeout, this, [this] { UpdateClock(); });
    m_clock->start();
}

std::string CMainFrame::FormatStatusDate(int month, int day)
{
    char text[16];
    // For example, 12 and 14 give " 12/14"; the buffer easily holds two two-digit fields.
    std::snprintf(text, sizeof text, " %02d/%02d", month, day);
    return text;
}

std::string CMainFrame::FormatStatusTime(int hour, int minute)
{
    char text[16];
    // For example, 10 and 40 give "10:40  ", trailing spaces included.
    std::snprintf(text, sizeof text, "%02d:%02d  ", hour, minute);
    return text;
}

void CMainFrame::UpdateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    for (auto [label, text] : {std::pair{m_dateLabel, FormatStatusDate(date.month(), date.day())},
                               std::pair{m_timeLabel, FormatStatusTime(time.hour(), time.minute())}}) {
        const QString shown = QString::fromStdString(text);
        // The width is fixed to the text's width plus 4 pixels, measured anew on each update.
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(shown) + 4);
        label->setText(shown);
        label->setEnabled(true);
    }
}

void CMainFrame::CreateThreadBar()
{
    m_threadBar = new CThreadInfoDlgBar(this);
    // When the thread bar hands back the focus, the active pane's view takes it.
    m_threadBar->ReturnFocus.Connect(this, &CMainFrame::OnThreadBarReturnFocus);
    MakeHost(*this, "threadBar117", m_threadBar, Qt::BottomToolBarArea);
}

void CMainFrame::OnThreadBarReturnFocus()
{
    SetActiveView(m_activePane);
}

void CMainFrame::OnThreadProgress()
{
    // Only the first two command threads are shown, in slots 0 and 1, in the order First and Next
    // yield them.
    int slot = 0;
    for (auto thread = ZQCommandThread::First(); thread && slot < 2; thread = ZQCommandThread::Next(), ++slot)
        m_threadBar->SetSlot(slot, thread->DisplayText(), thread->GetProgress());
}

void CMainFrame::CreateReBar()
{
    // The arrows match the layout: up and down when the panes are stacked, left and right when
    // they are side by side.
    const char* captions[2] = {m_stacked ? "↑&1" : "←&1", m_stacked ? "↓&2" : "→&2"};
    for (int pane = 0; pane < 2; ++pane) {
        m_driveBars[pane] = new CDiskInfoDlgBar(pane);
        m_driveBars[pane]->setObjectName(QStringLiteral("driveBar%1").arg(pane == 0 ? 122 : 124));
        m_driveBars[pane]->SetCaption(captions[pane]);
        m_driveBars[pane]->ActivatePane.Connect(this, &CMainFrame::OnActivateRequest);
        m_driveBars[pane]->EditFocus.Connect(this, &CMainFrame::OnDriveBarFocus);
    }
    m_reBar = new CReBar(this);
    m_reBar->SetBands(m_driveBars[0], m_driveBars[1]);
    // The break between the bands comes from the stored settings.
    m_reBar->SetBreak(m_settings.reBarBreak);
    m_reBar->LayoutChanged.Connect(this, &CMainFrame::OnReBarLayoutChanged);
    MakeHost(*this, "reBar59396", m_reBar, Qt::TopToolBarArea);
    // The drive bars are refreshed only after they sit in the rebar.
    for (int pane = 0; pane < 2; ++pane)
        RefreshPane(pane);
}

void CMainFrame::OnDriveBarFocus(bool focus)
{
    // Typing in a drive bar must never run commands.
    m_keyTableOn = !focus;
}

void CMainFrame::SizeReBarBands()
{
    if (!m_reBar)
        return;
    const int client = width();
    // The product is taken in long long so that it cannot overflow; for example, width 1200 and
    // share 5000 give a first band of 600, then 120 and 240.
    const int first = static_cast<int>(static_cast<long long>(client) * m_settings.reBarPercent / 10000);
    m_reBar->SetBandWidths(first, first / 5, client / 5);
}

void CMainFrame::OnReBarLayoutChanged()
{
    m_settings.reBarBreak = m_reBar->IsBreak();
    // This is the inverse of SizeReBarBands; a first band of 600 in a 1200-wide window stores
    // 5000, and max(1, …) keeps a zero width from dividing by zero.
    m_settings.reBarPercent = static_cast<int>(static_cast<long long>(m_reBar->GetFirstBandWidth()) * 10000 /
                                               std::max(1, width()));
}

void CMainFrame::LoadBarState()
{
    std::string state;
    // With no stored state the bars keep the layout they were created with.
    if (plat::GetProfileBinary(kBarStateSection, kBarStateEntry, &state))
        restoreState(QByteArray(state.data(), static_cast<qsizetype>(state.size())));
    // When nothing is stored the status bar is shown.
    statusBar()->setVisible(plat::GetProfileInt(kBarStateSection, kStatusBarEntry, 1) != 0);
}

void CMainFrame::SaveBarState() const
{
    const QByteArray state = saveState();
    plat::WriteProfileBinary(kBarStateSection, kBarStateEntry,
                             std::string_view(state.constData(), static_cast<std::size_t>(state.size())));
    // isHidden records the bar's own hidden flag, which stays correct even while the window itself
    // is not shown.
    plat::WriteProfileInt(kBarStateSection, kStatusBarEntry, statusBar()->isHidden() ? 0 : 1);
}

// Returning null removes the context menu that would otherwise list the bars to toggle.
QMenu* CMainFrame::createPopupMenu()
{
    // The tool bars are switched from the menu only.
    return nullptr;
}
