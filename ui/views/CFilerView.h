#pragma once
// The file-list window of one pane: draws the pane's current folder object
// as a grid of fixed-width text lines laid out column by column with the
// line renderer of the folder's kind, and turns the mouse, the wheel, the
// scroll bar and drops into cursor moves, marks, command ids, drags and
// drops. It never changes the file system itself: drags and drops go to
// ZQViewStarters, everything else to the folder object, the folder factory
// or, as a command id, up to the frame.
//
// The view follows the folder factory's signals and sends its own upward
// (ActivatePaneRequested, CommandIssued, StatusText); it never knows the
// frame. Painting draws from a cache of laid-out lines for the page shown,
// rebuilt only for lines marked stale (a new list, page, renderer, font or
// item change), and never touches the file system: whoever marks items or
// moves the cursor, a script included, tells the view (RefreshItem, Redraw,
// MoveCursor). The renderer is made once for each folder object shown, and
// again only when the display record or the screen settings change; in
// between it is only laid out again.
//
// Keys are not handled here: every key binding reaches the dispatcher as a
// command through the frame's key table, and the pane's commands
// (ZQPaneCommands) run it on this view's pane. User-interface thread only.

#include "options/FileInfoColumns.h"
#include "common/sigslot.h"
#include "filelist/render/ZQRender.h"
#include "ui/views/CBaseView.h"
#include "ui/views/ZQCellText.h"
#include "ui/views/ZQIconProvider.h"
#include "ui/views/ZQViewColors.h"
#include "ui/views/ZQViewGrid.h"

#include <QPixmap>
#include <QPoint>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QScrollBar;
class ZQFileOperator;
class ZQPane;
class ZQPath;

class CFilerView : public CBaseView, public sigslot::has_slots {
public:
    /// The settings section prefix; the pane number follows it.
    static constexpr const char* kSection = "Options\\Screen\\View";
    /// Device events handed on by the frame.
    static constexpr unsigned int kDeviceArrival = 0x8000;
    static constexpr unsigned int kDeviceRemoveComplete = 0x8004;

    explicit CFilerView(int pane, QWidget* parent = nullptr);
    /// Saves the font, the display record, the scroll-bar choice and the
    /// wallpaper when the view was set up.
    ~CFilerView() override;

    /// The seven colours, given by the frame; redraws.
    void SetColors(const ZQViewColors& colors);
    const ZQViewColors& GetColors() const { return m_colors; }

    /// Sets the view up: loads the font, the display record, the
    /// scroll-bar choice and the wallpaper, makes the renderer and follows
    /// the folder factory's signals. The view asks the factory for its
    /// pane's list each time, so it never holds on to a factory that has
    /// been shut down.
    void OnInitialUpdate();

    /// Takes the font, measures its cell and redraws.
    bool SetFirstFont(const ZQFontSetting& setting) override;
    /// With kWithInfoViews the area takes in the information views.
    QRect GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const override;

    /// Puts the list's cursor on `newIndex` and lets the page follow:
    /// repaints the two items, or everything when the page changed. Every
    /// cursor command ends here.
    void MoveCursor(int oldIndex, int newIndex);
    /// Recomputes the grid for the current list and client size; true when
    /// the first index of the page changed.
    bool ComputeGrid();
    const ZQViewGrid& GetGrid() const { return m_grid; }
    /// The area the grid fills: the view without its scroll bar.
    QRect ClientRect() const;

    /// Lays every line out afresh and repaints: after commands that change
    /// marks, names or the display.
    void Redraw();
    /// Lays item `index` out afresh and repaints it.
    void RefreshItem(int index);

    /// The pane's current folder object; null when there is none.
    ZQFileOperator* GetList() const;
    /// The current list, with the renderer made again when the list it
    /// was made for is no longer the one shown.
    ZQFileOperator* CheckedList();
    /// The current list has items to show.
    bool HasItems() const;
    /// The renderer of that object; null when there is none.
    const ZQRender* GetRenderer() const { return m_renderer.get(); }
    const FileInfoColumns& GetDisplayRecord() const { return m_record; }
    /// Takes a display record: new renderer, redraw.
    void SetDisplayRecord(const FileInfoColumns& record);
    /// Makes the renderer again for the current list, as a new display
    /// record or new screen settings ask.
    void RenewRenderer();
    /// The view shows the cursor as the inverted line (it has the focus).
    bool IsActive() const { return m_active; }
    /// The horizontal scroll bar ("VHSCROLL" 1), else the vertical one.
    bool IsHorizontalScroll() const { return m_horizontalScroll; }
    /// Moves the scroll bar to the bottom (true) or the right and redraws.
    void SetHorizontalScroll(bool horizontal);

    // Idle-time tests of the application.

    /// With icons shown, starts the current list's icon reader when not all
    /// its icons are read and none runs, unless the last reader started on
    /// the same listing brought no icon; true when one was started.
    bool StartIconReaderIfNeeded();
    /// A button press left pending for more than 1.5 s: true, and the
    /// pending state is dropped once no button is down any more.
    bool DragHoldExpired();
    bool DragHoldExpired(std::chrono::steady_clock::time_point now);

    /// A device event from the frame: on a CD-ROM pane, says so in the
    /// status bar and refreshes the tab.
    void OnDeviceChange(unsigned int event);
    /// The screen settings were closed: new renderer, extension colours
    /// applied again, redraw.
    void OnScreenSettingsChanged();

    /// The frame makes this pane the active one.
    sigslot::signal1<int> ActivatePaneRequested;
    /// A command id for the frame to route (cursor moves, tabs, refresh,
    /// the context menu at the cursor).
    sigslot::signal1<int> CommandIssued;
    /// A text for the status bar.
    sigslot::signal1<const char*> StatusText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    /// Tab reaches the key table instead of moving the focus.
    bool focusNextPrevChild(bool next) override;

private:
    /// The listing and its counts when an icon reader was last started.
    struct IconReaderStart {
        std::uint64_t serial = 0;
        int items = -1;
        int icons = -1;
        bool operator==(const IconReaderStart&) const = default;
    };

    /// The laid-out rows of one item of the page.
    struct CachedItem {
        bool valid = false;
        ZQCellLine first;
        ZQCellLine second;
        QPixmap icon;
    };

    // Signal receivers (folder factory).
    void OnListInstalled(int pane);
    void OnTabSelected(int pane, int tab);
    void OnPaneContentsChanged(int pane);
    void OnTabChanged(int pane, int tab);
    void OnActivePaneChanged(int pane);
    void OnItemChanged(int pane, int item);
    void OnFactoryStatusText(const char* text);

    // Settings and set-up (CFilerView.cpp).
    void LoadSettings();
    void SaveSettings() const;
    /// A new renderer for the list of `tab` when that is the pane's current tab.
    void MakeRenderer(int tab);
    /// A renderer for `tab`'s list unless the one there was made for it,
    /// which is laid out again instead: a folder change announces itself
    /// more than once, and a folder read again keeps its object.
    void FollowList(int tab);
    /// The renderer's columns for the display record and the list's names.
    void LayOutRenderer();
    void MeasureFont();
    void SetWindowTitleFrom(int tab);
    void PlaceScrollBar();
    void UpdateScrollBar(int oldPages, int oldPage);
    void OnScrollAction(int action);
    void SetActive(bool active);
    /// The renderer was made for `list` (the same object, not a new one at
    /// its address).
    bool RendererFits(const ZQFileOperator& list) const;
    /// Makes the renderer again and redraws once the current event is done.
    void RenewLater();
    /// The view's pane in the folder factory; null when there is none.
    ZQPane* Pane() const;
    void RepaintItem(int index);

    // Painting (CFilerViewPaint.cpp).
    void PaintMessage(QPainter& painter, const std::string& text, plat::DWORD back);
    void PaintItems(QPainter& painter, const QRect& clip, const ZQFileOperator& list);
    void PaintItem(QPainter& painter, int index, const ZQFileOperator& list);
    const CachedItem& CachedLine(int index, const ZQFileOperator& list);
    QPixmap IconOf(const ZQFileItem& item);
    int HoverItem() const;

    // Mouse (CFilerViewMouse.cpp).
    void BeginPress(const QMouseEvent& event);
    void LeftDown(const QMouseEvent& event);
    void RightDown(const QMouseEvent& event);
    void LeftUp(const QMouseEvent& event);
    void RightUp(const QMouseEvent& event);
    void ShowContextMenu(const QPoint& globalPoint);
    void PendingMove(const QPoint& point);
    void EdgeScroll(const QPoint& point);
    void HoverMove(const QPoint& point);
    /// Marks (or unmarks) every listed item from `from` to `to` in index
    /// order, then puts the cursor on `cursorAfter`.
    void MarkRange(int from, int to, bool mark, int cursorAfter);
    void ClearMarks(ZQFileOperator& list);
    void ClearPending();

    /// Takes a changed display record: new renderer, redraw.
    void ApplyDisplayRecord();

    // Drops (CFilerViewDrop.cpp).
    plat::DWORD DropEffectFor(const QDropEvent& event) const;
    void AnswerDrop(QDropEvent& event);

    bool m_initialised = false;
    std::unique_ptr<ZQRender> m_renderer;
    /// The list the renderer was made for, by address and serial.
    const ZQFileOperator* m_rendererList = nullptr;
    std::uint64_t m_rendererSerial = 0;
    int m_linesPerItem = 1;
    bool m_renewPending = false;
    IconReaderStart m_lastIconReaderStart;
    /// Before loading: long names, long sizes, 13 and 4.
    FileInfoColumns m_record{ZQRender::kLongName, ZQRender::kSizeLong, 13, 4};
    ZQCellText m_cells;
    ZQIconProvider m_icons;
    ZQViewGrid m_grid;
    ZQViewColors m_colors;
    bool m_horizontalScroll = true;
    QScrollBar* m_scrollBar = nullptr;
    bool m_active = false;

    /// The page's laid-out items, from m_cacheFirst on.
    std::vector<CachedItem> m_cache;
    int m_cacheFirst = -1;
    /// The text shown instead of items, laid out.
    std::string m_messageText;
    ZQCellLine m_messageLine;
    bool m_messageValid = false;

    // Mouse state.
    bool m_leftPending = false;
    bool m_rightPending = false;
    bool m_dragStarted = false;
    QPoint m_pressPoint;
    std::chrono::steady_clock::time_point m_pressTime;
    int m_pressCursor = 0;
    int m_pressItem = -1;
    bool m_pressInMarkArea = false;
    QPoint m_lastPointer{-1, -1};
    bool m_hover = false;
    int m_menusToSwallow = 0;

    // Drop state.
    plat::DWORD m_dropEffect = 0;
    unsigned int m_dropKeyState = 0;
    int m_dropCursor = 0;
    std::string m_dropFirstPath;
};
