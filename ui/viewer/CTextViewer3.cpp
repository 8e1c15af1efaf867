// CTextViewer3: the window, its menus, settings, modal run and timer.

#include "ui/viewer/CTextViewer3.h"

#include "options/ZQFontSetting.h"
#include "options/ZQOptions.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/framework/ZQScreenPlacement.h"
#include "ui/viewer/COptionTextViewer3.h"
#include "viewermodel/ZQTextViewerEvents.h"
#include "viewermodel/ZQTextViewerState.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <limits>

namespace {

// The timer interval, in milliseconds, of the tick that prepares the file step by step.
constexpr int kTimerInterval = 10;
// Preparing the file takes at most this much of each tick, so that keys
// and painting wait no longer than that.
constexpr int kStepBudgetMs = 8;

// The default window size, used when the stored window rectangle has no width or height.
constexpr int kDefaultRight = 512;
constexpr int kDefaultBottom = 400;

constexpr const char* kOpenFailed = "ファイルを開けませんでした";
constexpr const char* kOpenFailedCaption = "内蔵TextViewer";

// An id of 0 marks a separator; text is then unused.
struct MenuEntry {
    int id;
    const char* text;
};

constexpr MenuEntry kEditMenu[] = {
    {CTextViewer3::ID_TV_EDIT, "標準エディタ起動(&E)"},
    {0, nullptr},
    {CTextViewer3::ID_TV_COPY, "クリップボードへコピー(&C)"},
    {CTextViewer3::ID_TV_SELECT_ALL, "全て選択(&A)"},
};

constexpr MenuEntry kSearchMenu[] = {
    {CTextViewer3::ID_TV_SEARCH_FORWARD, "前方検索(&F)..."},
    {CTextViewer3::ID_TV_SEARCH_BACKWARD, "後方検索(&B)..."},
    {0, nullptr},
    {CTextViewer3::ID_TV_SEARCH_NEXT, "次を検索(&S)\tSpace"},
    {CTextViewer3::ID_TV_REPEAT_FORWARD, "前方再検索(&D)"},
    {CTextViewer3::ID_TV_REPEAT_BACKWARD, "後方再検索(A)"},
};

// The position of an entry here is the decode setting it selects, as in kDecodeCommands.
constexpr MenuEntry kViewMenu[] = {
    {CTextViewer3::ID_TV_DECODE_AUTO, "自動判別"},
    {CTextViewer3::ID_TV_DECODE_SJIS, "SJISコード"},
    {CTextViewer3::ID_TV_DECODE_EUC, "EUCコード"},
    {CTextViewer3::ID_TV_DECODE_UTF8, "UTF-8"},
};

constexpr MenuEntry kSettingsMenu[] = {
    {CTextViewer3::ID_TV_OPTIONS, "内蔵テキストビューワの設定(&S)..."},
};

constexpr MenuEntry kContextMenu[] = {
    {CTextViewer3::ID_TV_CLOSE_CONTEXT, "閉じる(&X)"},
    {CTextViewer3::ID_TV_EDIT, "標準エディタ起動(&E)"},
    {0, nullptr},
    {CTextViewer3::ID_TV_COPY, "クリップボードへコピー(&C)"},
    {CTextViewer3::ID_TV_SELECT_ALL, "全て選択(&A)"},
};

// The decode settings in the order of the view menu and of the C key.
constexpr int kDecodeCommands[] = {CTextViewer3::ID_TV_DECODE_AUTO, CTextViewer3::ID_TV_DECODE_SJIS,
                                   CTextViewer3::ID_TV_DECODE_EUC, CTextViewer3::ID_TV_DECODE_UTF8};

const char* DecodingName(int decoding)
{
    switch (decoding) {
    case ZQTextViewerModel::kDecodeShiftJis:
        return "SJIS";
    case ZQTextViewerModel::kDecodeEucJp:
        return "EUC";
    case ZQTextViewerModel::kDecodeUtf8:
        return "UTF-8";
    case ZQTextViewerModel::kDecodeJis:
        return "JIS";
    default:
        return "Unknown";
    }
}

// Either slash ends a directory: "C:\a\b.txt" gives "b.txt", "/x/y" gives "y", and a name with no
// slash is kept whole.
std::string FileTitle(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each action keeps its id in data() for the menu scans, and calls run with it when triggered. The
// connection lives in the menu, so it ends when the menu is deleted.
void AddEntries(QMenu* menu, const MenuEntry* first, const MenuEntry* last, const std::function<void(int)>& run)
{
    for (const MenuEntry* entry = first; entry != last; ++entry) {
        if (entry->id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry->text));
        action->setData(entry->id);
        const int id = entry->id;
        // run is copied into the lambda, so the caller's std::function may go out of scope.
        QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
}

}  // namespace

CTextViewer3::CTextViewer3(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window)
{
    setWindowTitle(QStringLiteral("TextViewer"));
    // Application-modal, so the main window takes no input while a file is shown.
    setWindowModality(Qt::ApplicationModal);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("textArea"));
    m_area->setFocusPolicy(Qt::StrongFocus);
    m_area->setAttribute(Qt::WA_OpaquePaintEvent);
    m_area->setMouseTracking(false);
    // Keys, mouse input and painting of the text area and scroll bar reach this object through its
    // event filter.
    m_area->installEventFilter(this);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(action); });

    m_menuBar = new QMenuBar(this);
    BuildMenus();

    auto* text = new QHBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    text->addWidget(m_area, 1);
    text->addWidget(m_scrollBar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addLayout(text, 1);

    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    // A background search continues in slices of at most kStepBudgetMs per tick, and its timer
    // stops once ContinueSearch reports nothing left to do.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        if (!ContinueSearch(kStepBudgetMs))
            m_searchTimer.stop();
    });
}

CTextViewer3::~CTextViewer3() = default;

int CTextViewer3::ViewFile(const std::string& path)
{
    // The object is reused for each file, so the state left by the previous view is cleared first.
    m_editRequested = false;
    m_editLine = 0;
    m_dragging = false;
    m_anchorSet = false;
    m_wheelRest = 0;
    // Settings are read before the model is given the widths, so the stored decode setting is in
    // place when the file opens.
    ReadSettings();
    m_model.SetColPerLine(ZQOptions::ColPerLine);
    m_model.SetTabSize(ZQOptions::TabSize);
    m_cursor.Reset();
    m_layouts.clear();
    PlaceWindow();

    // An open failure is ignored for an empty file, which is shown with no lines; for any other
    // file the view ends with 0, before the window is ever shown.
    if (!m_model.Open(path) && GetFileSize64(path) != 0) {
        ZQUi().MessageBox(kOpenFailed, kOpenFailedCaption, MB_ICONERROR);
        return 0;
    }
    PrepareFirstPage();
    m_title = FileTitle(path);
    ApplyAppearance();
    UpdateCaption();
    UpdateScrollBar();

    // The events object is attached only after the first page is ready and is detached before the
    // settings are saved.
    m_events = &TextViewerEvents();
    m_cursor.SetEvents(m_events);
    ZQTextViewerState::SetCurrentLineText({});
    RefreshCurrentLine();
    ZQTextViewerState::SetOpen(true);
    if (m_events)
        m_events->OnViewerOpen(1);

    // Blocks here until Quit ends the loop, from a close, an editor request or a close command.
    RunModalLoop();

    ZQTextViewerState::SetOpen(false);
    if (m_events)
        m_events->OnViewerOpen(0);
    ZQTextViewerState::SetCurrentLineText({});
    m_cursor.SetEvents(nullptr);
    m_events = nullptr;
    WriteSettings();
    EndSearch();
    // The model is marked done and the timer stopped, so no preparation tick runs between views.
    m_model.SetDone();
    m_timer.stop();
    SaveWindowRect();
    return 1;
}

void CTextViewer3::ReadSettings()
{
    m_searchText = plat::GetProfileString(kSection, "Search", "");
    // A missing entry gives 1, so searches go forward by default.
    m_searchForward = plat::GetProfileInt(kSection, "SearchFor", 1) != 0;
    m_model.SetDecodeSetting(static_cast<int>(plat::GetProfileInt(kSection, "DecodeMode", 0)));
}

void CTextViewer3::WriteSettings()
{
    plat::WriteProfileInt(kSection, "DecodeMode", m_model.GetDecodeSetting());
    plat::WriteProfileString(kSection, "Search", m_searchText);
    plat::WriteProfileInt(kSection, "SearchFor", m_searchForward ? 1 : 0);
}

void CTextViewer3::PlaceWindow()
{
    // The stored right and bottom are exclusive, while QRect's corner points are inclusive, hence
    // the -1. For example, left 10 and right 522 give a width of 512.
    QRect rect(QPoint(ZQOptions::WindowLeft, ZQOptions::WindowTop),
               QPoint(ZQOptions::WindowRight - 1, ZQOptions::WindowBottom - 1));
    // A rectangle without room (edited by hand) gives the default size.
    if (rect.width() <= 0 || rect.height() <= 0)
        rect = QRect(0, 0, kDefaultRight, kDefaultBottom);
    ZQScreenPlacement::Place(*this, rect);
}

void CTextViewer3::SaveWindowRect()
{
    const QRect rect = ZQScreenPlacement::SavedRect(*this);
    ZQOptions::WindowLeft = rect.left();
    ZQOptions::WindowTop = rect.top();
    // The inverse of PlaceWindow: right is left plus width, so a saved rectangle reads back to the
    // same size.
    ZQOptions::WindowRight = rect.left() + rect.width();
    ZQOptions::WindowBottom = rect.top() + rect.height();
}

void CTextViewer3::ApplyAppearance()
{
    m_textColor = ZQOptions::ForeColor;
    m_backColor = ZQOptions::BackColor;
    m_ctrlColor = ZQOptions::CtrlColor;
    ZQLogFont logFont;
    logFont.lfFaceName = ZQOptions::FontName.Get();
    logFont.lfHeight = ZQOptions::FontSize;
    logFont.lfWeight = ZQOptions::FontWeight;
    logFont.lfItalic = static_cast<plat::BYTE>(ZQOptions::FontItalic != 0);
    // Cached line layouts were measured with the old font, so they are dropped.
    m_cells.SetFont(ZQFontSubstitution::FontFor(logFont));
    m_layouts.clear();
    // The page size waits for the window's first size.
    if (m_area->isVisible())
        OnResize();
    m_area->update();
}

void CTextViewer3::BuildMenus()
{
    const auto run = [this](int id) { OnCommand(id); };
    // Close is an action on the menu bar itself, not inside a menu.
    QAction* close = m_menuBar->addAction(QStringLiteral("閉じる(&X)!"));
    close->setData(ID_TV_CLOSE);
    connect(close, &QAction::triggered, this, [this] { OnCommand(ID_TV_CLOSE); });
    const struct {
        const char* title;
        const MenuEntry* first;
        const MenuEntry* last;
    } popups[] = {
        {"編集(&E)", std::begin(kEditMenu), std::end(kEditMenu)},
        {"検索(&S)", std::begin(kSearchMenu), std::end(kSearchMenu)},
        {"表示(&V)", std::begin(kViewMenu), std::end(kViewMenu)},
        {"設定(&G)", std::begin(kSettingsMenu), std::end(kSettingsMenu)},
    };
    for (const auto& popup : popups) {
        QMenu* menu = m_menuBar->addMenu(QString::fromUtf8(popup.title));
        AddEntries(menu, popup.first, popup.last, run);
        // Every popup refreshes the copy and decode items just before it opens.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenus(); });
    }
    // Scanning all actions after the popups are built makes each decode item checkable, whichever
    // menu holds it.
    for (QAction* action : m_menuBar->findChildren<QAction*>()) {
        for (const int id : kDecodeCommands)
            if (action->data().toInt() == id)
                action->setCheckable(true);
    }
}

QMenu* CTextViewer3::BuildContextMenu()
{
    // The menu is parented to the viewer; its copy item is enabled only while there is a
    // selection.
    auto* menu = new QMenu(this);
    AddEntries(menu, std::begin(kContextMenu), std::end(kContextMenu), [this](int id) { OnCommand(id); });
    for (QAction* action : menu->actions())
        if (action->data().toInt() == ID_TV_COPY)
            action->setEnabled(m_cursor.HasSelection());
    return menu;
}

void CTextViewer3::UpdateMenus()
{
    const int setting = m_model.GetDecodeSetting();
    for (QAction* action : m_menuBar->findChildren<QAction*>()) {
        const int id = action->data().toInt();
        if (id == ID_TV_COPY)
            action->setEnabled(m_cursor.HasSelection());
        for (int decode = 0; decode < 4; ++decode)
            if (id == kDecodeCommands[decode])
                action->setChecked(decode == setting);
    }
}

void CTextViewer3::OnCommand(int id)
{
    switch (id) {
    case ID_TV_CLOSE:
    case ID_TV_CLOSE_CONTEXT:
        Quit();
        break;
    case ID_TV_EDIT:
        RequestEditor();
        break;
    case ID_TV_COPY:
        CopySelection();
        break;
    case ID_TV_SELECT_ALL:
        SelectAll();
        break;
    case ID_TV_SEARCH_FORWARD:
        SearchWithDialog(true);
        break;
    case ID_TV_SEARCH_BACKWARD:
        SearchWithDialog(false);
        break;
    case ID_TV_SEARCH_NEXT:
        // Space searches on from the line after, or before, the cursor in the last direction used.
        Search(m_searchForward, m_cursor.GetLine() + (m_searchForward ? 1 : -1));
        break;
    case ID_TV_REPEAT_FORWARD:
        // The repeat commands also change the stored direction, which later Space searches follow
        // and WriteSettings keeps.
        m_searchForward = true;
        Search(true, m_cursor.GetLine() + 1);
        break;
    case ID_TV_REPEAT_BACKWARD:
        m_searchForward = false;
        Search(false, m_cursor.GetLine() - 1);
        break;
    case ID_TV_OPTIONS:
        ShowOptions();
        break;
    default:
        for (int decode = 0; decode < 4; ++decode)
            if (id == kDecodeCommands[decode])
                SetDecodeSetting(decode);
        break;
    }
}

void CTextViewer3::RunModalLoop()
{
    QEventLoop loop;
    // m_loop is set only while the loop runs, so Quit outside a view does nothing.
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    m_area->setFocus();
    loop.exec();
    m_loop = nullptr;
    // The window is hidden, not destroyed: the caller owns it and may view another file with it.
    hide();
}

void CTextViewer3::Quit()
{
    if (m_loop)
        m_loop->quit();
}

void CTextViewer3::closeEvent(QCloseEvent* event)
{
    // Closing ends the viewing; the window itself belongs to the caller.
    event->ignore();
    Quit();
}

void CTextViewer3::RequestEditor()
{
    m_editRequested = true;
    // The line is recorded before the loop ends, so the caller can open the editor at it once
    // ViewFile returns.
    m_editLine = m_cursor.GetLine();
    Quit();
}

void CTextViewer3::SetDecodeSetting(int setting)
{
    m_model.SetDecodeSetting(setting);
    ReprepareFile();
}

void CTextViewer3::SetTabWidth(int width)
{
    // The option is written too, so the new width is kept beyond this view.
    ZQOptions::TabSize = width;
    m_model.SetTabSize(width);
    ReprepareFile();
}

void CTextViewer3::ReprepareFile()
{
    // Everything derived from the old decoding or widths is discarded, and preparation starts
    // again from the first page.
    m_model.Reset();
    m_layouts.clear();
    PrepareFirstPage();
    RefreshCurrentLine();
    UpdateCaption();
    UpdateScrollBar();
    m_area->update();
}

void CTextViewer3::PrepareFirstPage()
{
    // The first page is there before the window paints; the timer does the rest.
    m_model.Step();
    // A small file is done in this single step and needs no timer; the cursor is then kept inside
    // the finished text.
    if (m_model.IsDone())
        m_cursor.KeepWithinText();
    else
        m_timer.start();
}

void CTextViewer3::ShowOptions()
{
    COptionTextViewer3 dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The appearance is always applied after OK, but the file is prepared again only when the line
    // width or tab width changed.
    ApplyAppearance();
    if (ZQOptions::ColPerLine != m_model.GetColPerLine() || ZQOptions::TabSize != m_model.GetTabSize()) {
        m_model.SetColPerLine(ZQOptions::ColPerLine);
        m_model.SetTabSize(ZQOptions::TabSize);
        ReprepareFile();
    }
}

void CTextViewer3::OnTimer()
{
    if (m_model.IsDone()) {
        m_timer.stop();
        return;
    }
    const std::int64_t before = m_model.GetLineCount();
    QElapsedTimer elapsed;
    elapsed.start();
    // The do-while takes at least one step per tick, even after a slow paint.
    do {
        m_model.Step();
    } while (!m_model.IsDone() && elapsed.elapsed() < kStepBudgetMs);
    // The last line may have grown; the lines after it are new.
    DropLayoutsFrom(before - 1);
    const std::int64_t lastVisible = m_cursor.GetTop() + m_cursor.GetPageSize();
    if (before - 1 <= lastVisible) {
        RefreshCurrentLine();
        m_area->update();
    }
    if (m_model.IsDone()) {
        m_timer.stop();
        // When preparation ends, the cursor is pulled back inside the final text.
        m_cursor.KeepWithinText();
    }
    UpdateCaption();
    UpdateScrollBar();
}

void CTextViewer3::UpdateCaption()
{
    char counts[48];
    // The line is shown one-based, each count padded to five places: line index 11 of 340 gives "
    // -    12/  340".
    std::snprintf(counts, sizeof counts, " - %5lld/%5lld", static_cast<long long>(m_cursor.GetLine() + 1),
                  static_cast<long long>(m_model.GetLineCount()));
    std::string caption = m_title + counts + "  decode as " + DecodingName(m_model.GetDecoding());
    if (m_model.GetDecodeSetting() == ZQTextViewerModel::kDecodeAuto)
        caption += "/AutoDetect";
    if (m_search.active && m_search.background)
        caption += "  検索中… (Escで中止)";
    setWindowTitle(QString::fromStdString(caption));
}

void CTextViewer3::UpdateScrollBar()
{
    // The flag marks the changes below as made by this code and not by the user.
    m_updatingScrollBar = true;
    const std::int64_t step = ScrollBarStep();
    const std::int64_t page = m_cursor.GetPageSize();
    // Positions are scaled by the step so that the range fits in an int; the top position is total
    // lines minus a page, never below 0.
    m_scrollBar->setRange(0, static_cast<int>(std::max<std::int64_t>(m_model.GetLineCount() - page, 0) / step));
    m_scrollBar->setPageStep(static_cast<int>(std::max<std::int64_t>(page / step, 1)));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(static_cast<int>(m_cursor.GetTop() / step));
    m_updatingScrollBar = false;
}

std::int64_t CTextViewer3::ScrollBarStep() const
{
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    // Below INT_MAX lines the step is 1. With 3,000,000,000 lines it is 3000000000 / 2147483647 +
    // 1 = 2, so each scroll unit is two lines.
    return m_model.GetLineCount() / kMost + 1;
}

void CTextViewer3::RefreshCurrentLine()
{
    // The text of the cursor's line is copied into the shared viewer state, so it stays valid
    // independently of the model.
    ZQTextViewerState::SetCurrentLineText(std::string(m_model.GetLine(m_cursor.GetLine())));
}
