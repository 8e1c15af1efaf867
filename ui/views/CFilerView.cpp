/*
 * Draws one pane's file list and keeps it in step with ZQFolderFactory, whose signals are
 * connected in OnInitialUpdate. A renderer is made from the pane's current list and is renewed
 * whenever the list object or its serial changes. ComputeGrid lays the items out in pages from the
 * renderer's line width and the font's cell size. The scroll bar has one position per page and its
 * actions move the list's cursor. Settings are read in OnInitialUpdate and written back on
 * destruction only after that.
 */
#include "ui/views/CFilerView.h"

#include "common/ZQInputState.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQTab.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "common/commands/ZQCommandIds.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kDefaultFontHeight = 16;
// DragHoldExpired uses <=, so a hold expires only after more than 1499 ms.
constexpr auto kDragHold = std::chrono::milliseconds(1499);

}  // namespace

// Opaque painting lets the view paint its whole area itself. The scroll bar never takes focus, and
// it starts with a single position until ComputeGrid knows the pages.
CFilerView::CFilerView(int pane, QWidget* parent) : CBaseView(pane, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(1);
    QObject::connect(m_scrollBar, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnScrollAction(action); });
}

// A view that was never initialised does not write its default values over the stored settings.
CFilerView::~CFilerView()
{
    if (m_initialised)
        SaveSettings();
}

void CFilerView::SetColors(const ZQViewColors& colors)
{
    m_colors = colors;
    update();
}

// Settings are loaded before the renderer is made, since LayOutRenderer lays out by m_record.
// Without a factory there is no renderer and no signal connections.
void CFilerView::OnInitialUpdate()
{
    CBaseView::OnInitialUpdate();
    LoadSettings();
    if (ZQFolderFactory* factory = ZQFolderFactory::GetInstance()) {
        RenewRenderer();
        factory->ListInstalled.Connect(this, &CFilerView::OnListInstalled);
        factory->TabSelected.Connect(this, &CFilerView::OnTabSelected);
        factory->PaneContentsChanged.Connect(this, &CFilerView::OnPaneContentsChanged);
        factory->TabChanged.Connect(this, &CFilerView::OnTabChanged);
        factory->ActivePaneChanged.Connect(this, &CFilerView::OnActivePaneChanged);
        factory->ItemChanged.Connect(this, &CFilerView::OnItemChanged);
        factory->StatusText.Connect(this, &CFilerView::OnFactoryStatusText);
    }
    m_initialised = true;
    PlaceScrollBar();
    Redraw();
}

void CFilerView::LoadSettings()
{
    const std::string section = PaneSection(kSection);
    ZQFontSetting font;
    if (!LoadFont(FontSlot::kFirst, kSection, font))
        font.logFont.lfHeight = kDefaultFontHeight;
    // Uses the base version so that no Redraw runs before the view is initialised. The font is
    // measured right after.
    CBaseView::SetFirstFont(font);
    MeasureFont();
    m_record.Load(section);
    // Only the lowest bit counts. The default of 1 puts the scroll bar along the bottom.
    m_horizontalScroll = plat::GetProfileInt(section, "VHSCROLL", 1) & 1;
    LoadWallpaperSetting(section);
}

void CFilerView::SaveSettings() const
{
    const std::string section = PaneSection(kSection);
    SaveFont(FontSlot::kFirst, kSection);
    m_record.Save(section);
    plat::WriteProfileInt(section, "VHSCROLL", m_horizontalScroll ? 1 : 0);
    SaveWallpaperSetting(section);
}

bool CFilerView::SetFirstFont(const ZQFontSetting& setting)
{
    CBaseView::SetFirstFont(setting);
    MeasureFont();
    Redraw();
    return true;
}

void CFilerView::MeasureFont()
{
    m_cells.SetFont(GetFirstFont());
}

QRect CFilerView::GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const
{
    return ZQWallpaperPlacement::FilerRect(GetWallpaperFlags(), GetPane(), ScreenRect(), rects, bitmap);
}

ZQFileOperator* CFilerView::GetList() const
{
    const ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetCurrentList(GetPane()) : nullptr;
}

// A renderer fits only the same list object at the same serial. A list that changed in place gets
// a new renderer.
bool CFilerView::RendererFits(const ZQFileOperator& list) const
{
    return m_renderer && &list == m_rendererList && list.GetSerial() == m_rendererSerial;
}

// Calls made before the event loop runs again collapse into one renewal and redraw.
void CFilerView::RenewLater()
{
    if (m_renewPending)
        return;
    m_renewPending = true;
    QTimer::singleShot(0, this, [this] {
        m_renewPending = false;
        RenewRenderer();
        Redraw();
    });
}

// Brings the renderer in line with the current list. With no list, the renderer is dropped so that
// nothing stale is drawn.
ZQFileOperator* CFilerView::CheckedList()
{
    ZQFileOperator* list = GetList();
    if (list && !RendererFits(*list))
        RenewRenderer();
    if (!list && m_renderer) {
        m_renderer.reset();
        m_rendererList = nullptr;
    }
    return list;
}

ZQPane* CFilerView::Pane() const
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetPane(GetPane()) : nullptr;
}

bool CFilerView::HasItems() const
{
    const ZQFileOperator* list = GetList();
    return list && list->GetListedCount() > 0;
}

// Only the pane's current tab makes a renderer. For any other tab the existing renderer stays.
// When the current tab has no list, the view is left without a renderer.
void CFilerView::MakeRenderer(int tab)
{
    const ZQPane* pane = Pane();
    if (!pane || tab != pane->GetCurrentIndex())
        return;
    m_renderer.reset();
    m_rendererList = nullptr;
    const ZQTab* current = pane->GetCurrentTab();
    const ZQFileOperator* list = current ? current->GetList() : nullptr;
    if (!list)
        return;
    m_renderer = list->NewRenderer();
    m_rendererList = list;
    m_rendererSerial = list->GetSerial();
    LayOutRenderer();
}

void CFilerView::LayOutRenderer()
{
    m_renderer->Layout(m_record);
    // At least one line per item, so the grid never divides by zero lines. m_cacheFirst = -1 marks
    // the item cache as empty.
    m_linesPerItem = std::max(m_renderer->LinesPerItem(), 1);
    m_cacheFirst = -1;
}

void CFilerView::RenewRenderer()
{
    if (const ZQPane* pane = Pane())
        MakeRenderer(pane->GetCurrentIndex());
}

// A new or changed list gets a new renderer. The same list at the same serial is only laid out
// again.
void CFilerView::FollowList(int tab)
{
    const ZQFileOperator* list = GetList();
    if (!list || !RendererFits(*list)) {
        MakeRenderer(tab);
        return;
    }
    // The same folder object, perhaps read again: the columns follow its
    // longest names.
    LayOutRenderer();
}

void CFilerView::OnListInstalled(int pane)
{
    if (pane != GetPane())
        return;
    if (const ZQPane* shown = Pane())
        FollowList(shown->GetCurrentIndex());
    Redraw();
}

void CFilerView::OnTabSelected(int pane, int tab)
{
    if (pane != GetPane())
        return;
    FollowList(tab);
    Redraw();
}

void CFilerView::OnPaneContentsChanged(int pane)
{
    OnListInstalled(pane);
}

void CFilerView::OnTabChanged(int pane, int tab)
{
    if (pane != GetPane())
        return;
    SetWindowTitleFrom(tab);
    FollowList(tab);
    Redraw();
}

void CFilerView::OnActivePaneChanged(int pane)
{
    if (pane == GetPane())
        SetWindowTitleFrom(Pane()->GetCurrentIndex());
}

// Items off the current page are skipped. They are drawn afresh when their page is shown.
void CFilerView::OnItemChanged(int pane, int item)
{
    if (pane == GetPane() && m_grid.IsOnPage(item))
        RefreshItem(item);
}

void CFilerView::OnFactoryStatusText(const char* text)
{
    StatusText.Emit(text);
}

void CFilerView::OnScreenSettingsChanged()
{
    RenewRenderer();
    if (ZQFileOperator* list = GetList())
        list->ApplyItemColors();
    Redraw();
}

void CFilerView::SetWindowTitleFrom(int tab)
{
    // The active pane's current tab names the title, also while a dialog
    // has the keyboard (a folder the jump dialog chose arrives then).
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    // Only the view of the active pane sets the title, and only for its current tab.
    const ZQPane* pane = factory && factory->GetActivePaneIndex() == GetPane() ? Pane() : nullptr;
    if (!pane || pane->GetCurrentIndex() != tab)
        return;
    if (const ZQFileOperator* list = factory->GetList(GetPane(), tab))
        window()->setWindowTitle(QString::fromStdString(plat::NameForDisplay(list->GetDisplayPath()) + " - zq/y"));
}

// The scroll bar's size hint is taken off the bottom or the right, never below 0. Example: height
// 300 with a 16-pixel bar gives a client height of 284.
QRect CFilerView::ClientRect() const
{
    if (m_horizontalScroll)
        return QRect(0, 0, width(), std::max(height() - m_scrollBar->sizeHint().height(), 0));
    return QRect(0, 0, std::max(width() - m_scrollBar->sizeHint().width(), 0), height());
}

void CFilerView::PlaceScrollBar()
{
    const QRect client = ClientRect();
    m_scrollBar->setOrientation(m_horizontalScroll ? Qt::Horizontal : Qt::Vertical);
    if (m_horizontalScroll)
        m_scrollBar->setGeometry(0, client.height(), width(), height() - client.height());
    else
        m_scrollBar->setGeometry(client.width(), 0, width() - client.width(), height());
    m_scrollBar->show();
}

// Feeds the grid the renderer's line width (1 without one), the cell size, the client size and the
// list's count and cursor. It returns whether the grid's first item changed, and resyncs the
// scroll bar if the pages moved.
bool CFilerView::ComputeGrid()
{
    const ZQFileOperator* list = CheckedList();
    const QRect client = ClientRect();
    const int oldPages = m_grid.Pages();
    const int oldPage = m_grid.Page();
    ZQViewGridInput input;
    input.lineWidth = m_renderer ? m_renderer->GetLineWidth() : 1;
    input.charWidth = m_cells.CharWidth();
    input.charHeight = m_cells.CharHeight();
    input.linesPerItem = m_linesPerItem;
    input.clientWidth = client.width();
    input.clientHeight = client.height();
    input.listed = list ? list->GetListedCount() : 0;
    input.cursor = list ? list->GetCursor() : 0;
    const bool firstChanged = m_grid.Compute(input);
    UpdateScrollBar(oldPages, oldPage);
    return firstChanged;
}

// The bar is touched only when the page count or page changed. Example: 5 pages give range 0 to 4.
void CFilerView::UpdateScrollBar(int oldPages, int oldPage)
{
    if (oldPages == m_grid.Pages() && oldPage == m_grid.Page())
        return;
    // One position per page: the last position is the last page.
    m_scrollBar->setRange(0, std::max(m_grid.Pages() - 1, 0));
    m_scrollBar->setValue(m_grid.Page());
}

// Turns a scroll bar action into a cursor move. Steps move one item and page steps move one page
// of items. A drag keeps the cursor's place on the page: position 3 on the page, slider at 2 and
// 20 items per page give 43. The early return keeps the clamp range valid (0 to count − 1).
void CFilerView::OnScrollAction(int action)
{
    ZQFileOperator* list = GetList();
    if (!list || list->GetListedCount() == 0)
        return;
    ComputeGrid();
    const int cursor = list->GetCursor();
    const int onPage = cursor - m_grid.First();
    int target = cursor;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        target = cursor - 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        target = cursor + 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = cursor - m_grid.ItemsPerPage();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        target = cursor + m_grid.ItemsPerPage();
        break;
    case QAbstractSlider::SliderMove:
        target = onPage + m_scrollBar->sliderPosition() * m_grid.ItemsPerPage();
        break;
    case QAbstractSlider::SliderToMinimum:
        target = onPage;
        break;
    case QAbstractSlider::SliderToMaximum:
        target = onPage + m_grid.ItemsPerPage() * m_grid.Pages();
        break;
    default:
        break;
    }
    MoveCursor(cursor, std::clamp(target, 0, list->GetListedCount() - 1));
    // The bar shows the page the cursor is on, not where the action left it.
    m_scrollBar->setSliderPosition(m_grid.Page());
}

// The cursor is read back after SetCursor, since the list may place it elsewhere. A page change
// repaints everything; otherwise only the old and new cursor items are repainted.
void CFilerView::MoveCursor(int oldIndex, int newIndex)
{
    ZQFileOperator* list = GetList();
    if (!list)
        return;
    list->SetCursor(newIndex);
    const int oldPage = m_grid.Page();
    ComputeGrid();
    if (m_grid.Page() != oldPage) {
        update();
        return;
    }
    RepaintItem(oldIndex);
    if (list->GetCursor() != oldIndex)
        RepaintItem(list->GetCursor());
}

// Drops the item cache and the cached message, so the next paint rebuilds both.
void CFilerView::Redraw()
{
    m_cacheFirst = -1;
    m_messageValid = false;
    ComputeGrid();
    update();
}

void CFilerView::SetDisplayRecord(const FileInfoColumns& record)
{
    m_record = record;
    ApplyDisplayRecord();
}

void CFilerView::ApplyDisplayRecord()
{
    RenewRenderer();
    Redraw();
}

void CFilerView::SetHorizontalScroll(bool horizontal)
{
    m_horizontalScroll = horizontal;
    PlaceScrollBar();
    Redraw();
}

// Invalidates the cached entry only when the item lies in the cached window. Example: m_cacheFirst
// 40 and index 45 give entry 5.
void CFilerView::RefreshItem(int index)
{
    const int k = index - m_cacheFirst;
    if (m_cacheFirst >= 0 && k >= 0 && k < static_cast<int>(m_cache.size()))
        m_cache[k].valid = false;
    RepaintItem(index);
}

void CFilerView::RepaintItem(int index)
{
    if (m_grid.IsOnPage(index))
        update(m_grid.ItemRect(index));
}

// Only the cursor's item is repainted, since it alone shows whether the pane is active.
void CFilerView::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (const ZQFileOperator* list = GetList())
        RepaintItem(list->GetCursor());
}

void CFilerView::resizeEvent(QResizeEvent* event)
{
    CBaseView::resizeEvent(event);
    PlaceScrollBar();
    Redraw();
}

void CFilerView::focusInEvent(QFocusEvent* event)
{
    CBaseView::focusInEvent(event);
    SetActive(true);
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->SetActivePaneIndex(GetPane());
    update();
}

void CFilerView::focusOutEvent(QFocusEvent* event)
{
    CBaseView::focusOutEvent(event);
    m_hover = false;
    SetActive(false);
    update();
}

// Returning false keeps Tab from moving focus out of the view, and the key goes to keyPressEvent.
bool CFilerView::focusNextPrevChild(bool)
{
    return false;
}

// Starts the icon reader only when the layout has room for icons, some icons are missing and no
// reader is running. The same serial, count and icon count as at the last start means nothing
// changed, so no new start is made.
bool CFilerView::StartIconReaderIfNeeded()
{
    ZQFileOperator* list = GetList();
    if (!(m_record.FileInfo & ZQRender::kIconSpace) || !list)
        return false;
    if (list->GetIconCount() >= list->GetCount() || list->IsIconReaderRunning())
        return false;
    // A reader that ended on this listing without bringing a single icon
    // would only do the same again, at every idle period.
    const IconReaderStart start{list->GetSerial(), list->GetCount(), list->GetIconCount()};
    if (start == m_lastIconReaderStart)
        return false;
    m_lastIconReaderStart = start;
    return list->StartIconReader();
}

bool CFilerView::DragHoldExpired()
{
    return DragHoldExpired(std::chrono::steady_clock::now());
}

// Returns true once a press has been pending longer than kDragHold. If no mouse button is down any
// more, the pending presses are cleared as well.
bool CFilerView::DragHoldExpired(std::chrono::steady_clock::time_point now)
{
    if (!(m_leftPending || m_rightPending) || now - m_pressTime <= kDragHold)
        return false;
    if (!IsLeftButtonDown() && !IsRightButtonDown())
        ClearPending();
    return true;
}

void CFilerView::ClearPending()
{
    m_leftPending = false;
    m_rightPending = false;
}

// Only a list on a CD-ROM drive reacts. Arrival and removal each show a status text, and every
// event issues a refresh.
void CFilerView::OnDeviceChange(unsigned int event)
{
    const ZQFileOperator* list = GetList();
    if (!list || plat::GetDriveType(list->GetPath().GetRoot()) != plat::DRIVE_CDROM)
        return;
    if (event == kDeviceArrival)
        StatusText.Emit("CD-ROMを検出しました");
    else if (event == kDeviceRemoveComplete)
        StatusText.Emit("CD-ROMがイジェクトされました");
    CommandIssued.Emit(kCmdRefresh);
}
