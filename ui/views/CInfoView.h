#pragma once
// The information view of one pane: its drive (root, volume label, drive
// type, free space), the listing's mask, marks and marked size, and the
// cursor item's names, size, attributes and time stamps. It is a control
// surface too: dragging across it steps the pane to the neighbouring
// drive, a double-click goes to the root or the parent, a left-right
// button chord goes back or forward in the pane's history, a dropped file
// moves the pane to that file's folder, and its context menu acts on the
// drive.
//
// Two layouts, CInfoViewHorizontal (many rows; the stacked frame) and
// CInfoViewVertical (compact; side by side), lay the rows out; this class
// keeps them as laid-out lines and paintEvent only draws them. The lines
// are built again when the frame says the drive or the listing changed,
// and whenever the pane's file view paints (the cursor or the marks may
// have moved): the texts are compared, so an unchanged view is not
// repainted. User-interface thread only.

#include "common/sigslot.h"
#include "ui/views/CBaseView.h"
#include "ui/views/ZQCellText.h"
#include "ui/views/ZQInfoTexts.h"

#include <QPointer>

#include <chrono>
#include <string>
#include <vector>

class CFilerView;
class ZQFileOperator;

class CInfoView : public CBaseView, public sigslot::has_slots {
public:
    /// The settings section prefix; the pane number follows it.
    static constexpr const char* kSection = "Options\\Screen\\Info";
    /// A press older than this no longer holds the capture once no button is down.
    static constexpr std::chrono::milliseconds kCaptureHold{1500};

    /// The layout the frame wants: many rows when stacked, else compact.
    static CInfoView* Create(int pane, bool stacked, QWidget* parent = nullptr);
    ~CInfoView() override;

    /// Background, text, normal-file and directory colours (COLORREF).
    void SetColors(plat::DWORD back, plat::DWORD info, plat::DWORD normal, plat::DWORD directory);
    plat::DWORD GetBackColor() const { return m_back; }
    plat::DWORD GetInfoColor() const { return m_info; }
    bool IsStacked() const { return m_stacked; }

    /// The pane's file view: its painting makes this view look at the
    /// cursor again.
    void AttachFilerView(CFilerView* view);

    /// Loads the fonts, the display options and the wallpaper.
    void OnInitialUpdate();

    /// The drive part is read again (label, type, free space) and drawn.
    void InvalidateDriveBlock();
    /// The listing part is built again and drawn when it changed.
    void InvalidateItemBlock();

    /// ZQInfoTexts::Option bits.
    int GetDrawOptions() const { return m_options; }
    void SetDrawOptions(int options);

    /// Re-measure and redraw after the base.
    bool SetFirstFont(const ZQFontSetting& setting) override;
    bool SetSecondFont(const ZQFontSetting& setting) override;
    /// With kWithInfoViews the area runs from information view 0 to file
    /// view 1, and both information views show one picture.
    QRect GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const override;

    /// A command from the context menu: the drive's properties (not while
    /// the left button is down), anything else for this view's pane
    /// (PaneCommandIssued). The menu posts it as a ZQCommandEvent.
    void OnCommand(int id);

    /// When the capture flag is on, the press is older than kCaptureHold
    /// and no button is down, the flag goes off. Whether the hold had passed.
    bool ReleaseCaptureIfIdle(std::chrono::steady_clock::time_point now, Qt::MouseButtons buttons);
    bool HasCapture() const { return m_capture; }

    /// The texts shown now, and the laid-out rows (for tests).
    const ZQInfoTexts& GetTexts() const { return m_texts; }
    std::vector<std::string> RowTexts() const;
    const QRect& GetDriveBlock() const { return m_driveBlock; }
    const QRect& GetItemBlock() const { return m_itemBlock; }
    int FixedLineHeight() const { return m_fixed.CharHeight(); }
    int FixedCharWidth() const { return m_fixed.CharWidth(); }
    int ProportionalLineHeight() const { return m_proportionalHeight; }

    /// The frame makes this pane the active one.
    sigslot::signal1<int> ActivatePaneRequested;
    /// A command id for the frame to run on this view's pane: (pane, id).
    sigslot::signal2<int, int> PaneCommandIssued;
    /// A text for the status bar.
    sigslot::signal1<const char*> StatusText;

protected:
    CInfoView(int pane, bool stacked, QWidget* parent);

    /// One laid-out text.
    struct Row {
        QRect rect;
        bool proportional = false;
        /// The cursor item's colour, else the information text colour.
        bool item = false;
        /// Proportional only: two lines with word wrap, else one elided line.
        bool wrap = false;
        std::string text;
        ZQCellLine cells;
    };
    /// Builds the rows of both blocks for the layout and sets the two
    /// block rectangles.
    virtual void LayoutLines(std::vector<Row>& drive, std::vector<Row>& item) = 0;
    /// A row in the fixed font at `top` of `height` (fixed line height when 0).
    Row FixedRow(int top, const std::string& text, bool item, int left = 0) const;
    Row ProportionalRow(int top, int height, const std::string& text, bool item, bool wrap, int left = 0) const;

    QRect m_driveBlock;
    QRect m_itemBlock;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    ZQFileOperator* GetList() const;
    void Measure();
    /// Lays the rows out from the texts and repaints.
    void Relayout();
    void DrawRows(QPainter& painter, const std::vector<Row>& rows, const QRect& clip) const;
    void DriveStep(const QPoint& position);
    void ShowDriveMenu(const QPoint& global);
    void SaveSettings() const;

    bool m_stacked;
    bool m_initialised = false;
    plat::DWORD m_back = 0x800000;
    plat::DWORD m_info = 0xFFFFFF;
    plat::DWORD m_normal = 0xFFFF;
    plat::DWORD m_directory = 0xFFFF00;
    int m_options = ZQInfoTexts::kDefaultOptions;
    /// The pane's file view, kept as a plain widget: its events may still
    /// pass the filter while it is being taken down.
    QPointer<QWidget> m_filerView;

    ZQCellText m_fixed;
    int m_proportionalHeight = 1;
    ZQInfoTexts m_texts;
    std::vector<Row> m_driveRows;
    std::vector<Row> m_itemRows;

    bool m_capture = false;
    QPoint m_dragStart;
    std::chrono::steady_clock::time_point m_pressTime;
};
