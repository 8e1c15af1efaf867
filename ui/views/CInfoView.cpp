/*
 * Shows one pane's drive and listing facts and turns mouse, drag and menu input into folder
 * changes for that pane. The pane's current list comes from the folder factory and becomes a
 * ZQInfoTexts. The subclass's LayoutLines turns those texts into drive and item rows, and
 * paintEvent only draws the rows. Relayout rebuilds both row vectors after any font, size, option
 * or text change, while InvalidateItemBlock skips the rebuild when the texts did not change.
 * m_initialised, set by OnInitialUpdate, decides whether the destructor saves the settings.
 */
#include "ui/views/CInfoView.h"

#include "filelist/ZQCurrentDir.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "platform/Profile.h"
#include "ui/views/CFilerView.h"
#include "ui/views/CInfoViewHorizontal.h"
#include "ui/views/CInfoViewVertical.h"
#include "ui/views/DIBSection.h"
#include "ui/framework/ZQColorRef.h"
#include "ui/framework/ZQCommandEvent.h"
#include "common/commands/ZQCommandIds.h"
#include "ui/shell/ZQDragData.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDefaultFontHeight = 12;
constexpr char kProportionalFace[] = "ＭＳ Ｐゴシック";
constexpr char kDropStatus[] = "アイテムのターゲットディレクトリにカレントを移動";
/// Double-clicks here open the drive's root: the first five lines when
/// stacked, else the first seven columns.
constexpr int kRootLines = 5;
constexpr int kRootColumns = 7;
/// A drag steps to the next drive past this many lines or columns.
constexpr int kStepLines = 4;
constexpr int kStepColumns = 8;
constexpr int kLastDrive = 25;

// A setting with the default height and weight 200; a null face keeps the setting's own face name.
ZQFontSetting DefaultFont(const char* face)
{
    ZQFontSetting setting;
    setting.logFont.lfHeight = kDefaultFontHeight;
    setting.logFont.lfWeight = 200;
    if (face)
        setting.logFont.lfFaceName = face;
    return setting;
}

}  // namespace

// Stacked frames get the many-row CInfoViewHorizontal and side-by-side frames the compact
// CInfoViewVertical; each passes its own stacked flag back to the base constructor.
CInfoView* CInfoView::Create(int pane, bool stacked, QWidget* parent)
{
    if (stacked)
        return new CInfoViewHorizontal(pane, parent);
    return new CInfoViewVertical(pane, parent);
}

CInfoView::CInfoView(int pane, bool stacked, QWidget* parent) : CBaseView(pane, parent), m_stacked(stacked)
{
    // One object name per pane, for example "infoView1" for pane 1.
    setObjectName(QStringLiteral("infoView%1").arg(GetPane()));
    // paintEvent fills the whole clip with the background before anything else, so Qt need not
    // erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive with no button down too, which lets mouseMoveEvent drop a stale capture through
    // ReleaseCaptureIfIdle.
    setMouseTracking(true);
    setAcceptDrops(true);
    // The base setters are called by name because this class's overrides run Relayout, whose
    // LayoutLines is pure virtual while the base part is still being constructed.
    CBaseView::SetFirstFont(DefaultFont("ＭＳ ゴシック"));
    CBaseView::SetSecondFont(DefaultFont(kProportionalFace));
    Measure();
}

CInfoView::~CInfoView()
{
    // Stops the file view from calling eventFilter on a view being destroyed; the QPointer is null
    // if the file view went first.
    if (m_filerView)
        m_filerView->removeEventFilter(this);
    // A view never initialised loaded nothing, so saving would overwrite the stored settings with
    // the defaults.
    if (m_initialised)
        SaveSettings();
}

void CInfoView::SetColors(plat::DWORD back, plat::DWORD info, plat::DWORD normal, plat::DWORD directory)
{
    m_back = back;
    m_info = info;
    m_normal = normal;
    m_directory = directory;
    // The normal and directory colours go into the listing texts, hence the item rebuild. That
    // rebuild may return early when the texts are unchanged, so update() still repaints the
    // background and the text colour.
    InvalidateItemBlock();
    update();
}

void CInfoView::AttachFilerView(CFilerView* view)
{
    // Only one file view at a time drives the listing rebuilds.
    if (m_filerView)
        m_filerView->removeEventFilter(this);
    m_filerView = view;
    if (view)
        view->installEventFilter(this);
}

void CInfoView::OnInitialUpdate()
{
    CBaseView::OnInitialUpdate();
    ZQFontSetting fixed;
    // A font not found in the pane's settings falls back to the same default the constructor used.
    if (!LoadFont(FontSlot::kFirst, kSection, fixed))
        fixed = DefaultFont("ＭＳ ゴシック");
    ZQFontSetting proportional;
    if (!LoadFont(FontSlot::kSecond, kSection, proportional))
        proportional = DefaultFont(kProportionalFace);
    CBaseView::SetFirstFont(fixed);
    CBaseView::SetSecondFont(proportional);
    Measure();
    const std::string section = PaneSection(kSection);
    // Only the low six bits are kept, the same mask SetDrawOptions applies.
    m_options = static_cast<int>(plat::GetProfileInt(section, "DrawOpt", ZQInfoTexts::kDefaultOptions)) & 0x3F;
    LoadWallpaperSetting(section);
    m_initialised = true;
    // The drive rebuild also rebuilds the listing, so both blocks reflect the loaded options.
    InvalidateDriveBlock();
}

void CInfoView::SaveSettings() const
{
    const std::string section = PaneSection(kSection);
    SaveFont(FontSlot::kFirst, kSection);
    SaveFont(FontSlot::kSecond, kSection);
    plat::WriteProfileInt(section, "DrawOpt", m_options);
    SaveWallpaperSetting(section);
}

// Null before the factory exists or after it is gone; every caller checks for that.
ZQFileOperator* CInfoView::GetList() const
{
    const ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetCurrentList(GetPane()) : nullptr;
}

void CInfoView::InvalidateDriveBlock()
{
    // Starts from empty texts, so with no list both blocks go blank. Unlike the item rebuild, this
    // always relayouts.
    ZQInfoTexts texts;
    if (const ZQFileOperator* list = GetList()) {
        texts.SetDrive(*list, m_options);
        texts.SetListing(*list, m_options, m_normal, m_directory);
    }
    m_texts = texts;
    Relayout();
}

void CInfoView::InvalidateItemBlock()
{
    // Keeps the drive fields already read and replaces only the listing fields; with no list every
    // text is reset.
    ZQInfoTexts texts = m_texts;
    if (const ZQFileOperator* list = GetList())
        texts.SetListing(*list, m_options, m_normal, m_directory);
    else
        texts = ZQInfoTexts();
    // No rows yet means never laid out, because both layouts always add at least one item row. So
    // the first call always lays out, even when the texts compare equal.
    if (texts == m_texts && !m_itemRows.empty())
        return;
    m_texts = texts;
    Relayout();
}

void CInfoView::SetDrawOptions(int options)
{
    // Options feed both SetDrive and SetListing, so both blocks are rebuilt.
    m_options = options & 0x3F;
    InvalidateDriveBlock();
}

bool CInfoView::SetFirstFont(const ZQFontSetting& setting)
{
    // The rows are positioned from the cell metrics and line height, so those are measured again
    // before the relayout.
    CBaseView::SetFirstFont(setting);
    Measure();
    Relayout();
    return true;
}

bool CInfoView::SetSecondFont(const ZQFontSetting& setting)
{
    CBaseView::SetSecondFont(setting);
    Measure();
    Relayout();
    return true;
}

void CInfoView::Measure()
{
    m_fixed.SetFont(GetFirstFont());
    // Kept at least 1, so layout heights built from it are never zero.
    m_proportionalHeight = std::max(1, QFontMetrics(GetSecondFont()).height());
    // The room the layout asks for follows the font.
    updateGeometry();
}

void CInfoView::Relayout()
{
    // LayoutLines appends, so both vectors are emptied first. It also sets m_driveBlock and
    // m_itemBlock.
    m_driveRows.clear();
    m_itemRows.clear();
    LayoutLines(m_driveRows, m_itemRows);
    update();
}

CInfoView::Row CInfoView::FixedRow(int top, const std::string& text, bool item, int left) const
{
    Row row;
    row.cells = m_fixed.Layout(text);
    // At least as wide as the rest of the view, wider when the cells run past it. For example,
    // with left 0, a 100 px view and 21 columns of 7 px, the row is 147 px wide. The height is one
    // fixed line.
    row.rect = QRect(left, top, std::max(width() - left, row.cells.columns * m_fixed.CharWidth()), m_fixed.CharHeight());
    row.item = item;
    row.text = text;
    return row;
}

CInfoView::Row CInfoView::ProportionalRow(int top, int height, const std::string& text, bool item, bool wrap,
                                          int left) const
{
    Row row;
    // No cells are made: proportional text is wrapped or elided only when painting, against this
    // rectangle.
    row.rect = QRect(left, top, std::max(1, width() - left), height);
    row.proportional = true;
    row.item = item;
    row.wrap = wrap;
    row.text = text;
    return row;
}

std::vector<std::string> CInfoView::RowTexts() const
{
    std::vector<std::string> texts;
    // Drive rows come first, then item rows.
    for (const auto* rows : {&m_driveRows, &m_itemRows})
        for (const Row& row : *rows)
            texts.push_back(row.text);
    return texts;
}

QRect CInfoView::GetWallpaperRect(const ZQViewRects& rects, const QSize& bitmap) const
{
    if (!(GetWallpaperFlags() & ZQWallpaperPlacement::kWithInfoViews))
        return CBaseView::GetWallpaperRect(rects, bitmap);
    // One picture over both information views and both file views: the
    // area starts at information view 0, so pane 1 shifts by the distance
    // between the two information views.
    const QRect area(rects.info[0].topLeft(), rects.filer[1].bottomRight());
    // The screen and both-views bits are cleared, so BaseRect places the picture against the
    // combined area as pane 0 would.
    const QRect aligned = ZQWallpaperPlacement::BaseRect(
        GetWallpaperFlags() & ~(ZQWallpaperPlacement::kScreen | ZQWallpaperPlacement::kBothViews), 0, area, rects,
        bitmap);
    QPoint offset = aligned.topLeft();
    // Pane 1 moves the picture by the gap between the two views. If view 0 is at x 0 and view 1 at
    // x 400, pane 1 draws it 400 px further left, so the two halves join.
    if (GetPane() == 1)
        offset += rects.info[0].topLeft() - rects.info[1].topLeft();
    return QRect(offset, bitmap);
}

void CInfoView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect clip = event->rect();
    // Background first, then the wallpaper, then only the blocks that touch the clip.
    painter.fillRect(clip, ToQColor(m_back));
    if (HasWallpaper()) {
        const DIBSection& picture = *GetWallpaper();
        painter.save();
        painter.setClipRect(clip);
        // The picture is drawn at its own size from the placed rectangle's top-left, limited by
        // the clip set just above.
        painter.drawImage(GetWallpaperRect(GetViewRects(), picture.Image().size()).topLeft(), picture.Image());
        painter.restore();
    }
    if (m_driveBlock.intersects(clip))
        DrawRows(painter, m_driveRows, clip);
    if (m_itemBlock.intersects(clip))
        DrawRows(painter, m_itemRows, clip);
}

void CInfoView::DrawRows(QPainter& painter, const std::vector<Row>& rows, const QRect& clip) const
{
    for (const Row& row : rows) {
        if (!row.rect.intersects(clip))
            continue;
        // Item rows take the colour that SetListing chose for the cursor item; drive and listing
        // rows take the information colour.
        const QColor color = ToQColor(row.item ? m_texts.itemColor : m_info);
        if (!row.proportional) {
            painter.save();
            // Cells past the row's rectangle or the clip are not drawn.
            painter.setClipRect(row.rect & clip);
            m_fixed.Draw(painter, row.rect.topLeft(), row.cells, color);
            painter.restore();
            continue;
        }
        painter.setFont(GetSecondFont());
        painter.setPen(color);
        const QString text = QString::fromStdString(row.text);
        if (row.wrap) {
            painter.drawText(row.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
        } else {
            // A single line too wide for the row loses its middle to an ellipsis.
            const QString shown = QFontMetrics(GetSecondFont()).elidedText(text, Qt::ElideMiddle, row.rect.width());
            painter.drawText(row.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        }
    }
}

void CInfoView::resizeEvent(QResizeEvent* event)
{
    CBaseView::resizeEvent(event);
    // Row widths follow width(), so they are rebuilt after the base handles the resize.
    Relayout();
}

bool CInfoView::eventFilter(QObject* watched, QEvent* event)
{
    // The file view paints after every cursor move and mark: the listing
    // part follows it.
    if (watched == m_filerView && event->type() == QEvent::Paint)
        InvalidateItemBlock();
    // Returning false lets the file view still paint itself.
    return false;
}

void CInfoView::mousePressEvent(QMouseEvent* event)
{
    // Any button makes this pane active; only the left one starts a drive drag.
    ActivatePaneRequested.Emit(GetPane());
    if (event->button() != Qt::LeftButton)
        return;
    m_capture = true;
    m_dragStart = event->position().toPoint();
    m_pressTime = std::chrono::steady_clock::now();
}

void CInfoView::mouseMoveEvent(QMouseEvent* event)
{
    // Drops a capture whose hold has passed and whose buttons are all up, before deciding whether
    // to step.
    ReleaseCaptureIfIdle(std::chrono::steady_clock::now(), event->buttons());
    if (m_capture)
        DriveStep(event->position().toPoint());
}

void CInfoView::mouseReleaseEvent(QMouseEvent* event)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (event->button() == Qt::LeftButton) {
        // A left release always ends the drag. If the right button is still down, the chord goes
        // one way in the history.
        m_capture = false;
        if ((event->buttons() & Qt::RightButton) && factory)
            factory->GoBackOrForward(GetPane(), true);
    } else if (event->button() == Qt::RightButton) {
        // A right release with the left still down goes the other way. A right button alone opens
        // the drive menu here.
        if (event->buttons() & Qt::LeftButton) {
            if (factory)
                factory->GoBackOrForward(GetPane(), false);
        } else {
            ShowDriveMenu(event->globalPosition().toPoint());
        }
    }
}

void CInfoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    const ZQFileOperator* list = GetList();
    if (!factory || !list)
        return;
    const QPoint at = event->position().toPoint();
    const bool rootArea = m_stacked ? at.y() / m_fixed.CharHeight() < kRootLines
                                    : at.x() / m_fixed.CharWidth() < kRootColumns;
    if (rootArea)
        factory->ChangeFolderOfCurrentTab(GetPane(), list->GetPath().GetRoot(), "", true);
    else
        factory->GoToParent(GetPane());
}

// The context menu comes with the right button's release (see
// mouseReleaseEvent), so that a left-right chord does not open it.
void CInfoView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted so the event does not reach the parent. Mouse requests are skipped; keyboard ones
    // open the menu at the view's centre.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowDriveMenu(mapToGlobal(rect().center()));
}

// The answer only says whether the menu was shown; the chosen command
// comes back to this view as a posted command (event).
void CInfoView::ShowDriveMenu(const QPoint& global)
{
    if (const ZQFileOperator* list = GetList())
        FileOperatorServices().ShowContextMenu(this, list->GetPath().GetRoot(), 3, global.x(), global.y());
}

bool CInfoView::event(QEvent* event)
{
    // Commands posted by the drive menu are handled here and consumed.
    if (event->type() == ZQCommandEvent::EventType()) {
        OnCommand(static_cast<ZQCommandEvent*>(event)->Id());
        return true;
    }
    return CBaseView::event(event);
}

void CInfoView::OnCommand(int id)
{
    if (id != kCmdProperties) {
        // Every id other than properties goes to the frame for this pane.
        PaneCommandIssued.Emit(GetPane(), id);
        return;
    }
    // A properties command while the left button is down is dropped.
    if (QApplication::mouseButtons() & Qt::LeftButton)
        return;
    if (const ZQFileOperator* list = GetList())
        FileOperatorServices().ShowProperties(list->GetPath().GetRoot());
}

bool CInfoView::ReleaseCaptureIfIdle(std::chrono::steady_clock::time_point now, Qt::MouseButtons buttons)
{
    // With a 1500 ms hold, a move 2 s after the press with no button down ends the capture, while
    // one 1 s after keeps it. The return value reports only whether the hold passed, whatever the
    // capture was.
    const bool expired = now - m_pressTime >= kCaptureHold;
    if (m_capture && expired && !(buttons & (Qt::LeftButton | Qt::RightButton)))
        m_capture = false;
    return expired;
}

void CInfoView::DriveStep(const QPoint& position)
{
    const QPoint delta = position - m_dragStart;
    const int distance = m_stacked ? delta.y() : delta.x();
    // Stacked with 16 px lines the threshold is 64 px, so a 70 px drag down steps once.
    const int threshold = m_stacked ? kStepLines * m_fixed.CharHeight() : kStepColumns * m_fixed.CharWidth();
    if (std::abs(distance) <= threshold)
        return;
    // The start moves once the threshold is passed, even when no step follows, so each further
    // stretch past the threshold steps again.
    m_dragStart = position;
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    const ZQFileOperator* list = GetList();
    const int drive = list ? list->GetPath().GetDriveIndex() : -1;
    if (!factory || drive < 0)
        return;
    // Drives stay within 0 to kLastDrive: stepping back from drive 0 gives 0 again, and nothing
    // changes.
    const int target = std::clamp(drive + (distance > 0 ? 1 : -1), 0, kLastDrive);
    // At the first or last drive the pane stays where it is.
    if (target != drive)
        factory->ChangeFolderOfCurrentTab(GetPane(), ZQCurrentDir::GetDriveDir(target), "", true);
}

void CInfoView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry files are taken.
    if (!event->mimeData() || !ZQDragData::HasFiles(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CInfoView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Repeated on every move, because dragLeaveEvent and dropEvent clear the status text.
    StatusText.Emit(kDropStatus);
}

void CInfoView::dragLeaveEvent(QDragLeaveEvent*)
{
    StatusText.Emit("");
}

void CInfoView::dropEvent(QDropEvent* event)
{
    StatusText.Emit("");
    const std::vector<std::string> paths =
        event->mimeData() ? ZQDragData::PathsFrom(*event->mimeData()) : std::vector<std::string>();
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    if (paths.empty() || !factory) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Only the first dropped path is used.
    ZQPath path(paths.front());
    std::string target;
    // A .LNK shortcut is followed to its target when the target can be read; otherwise the
    // shortcut itself is used.
    if (path.HasExtension("LNK") && FileOperatorServices().ReadShortcutTarget(path, target))
        path = ZQPath(target);
    const ZQPath longPath = path.GetLongPath();
    if (!longPath.IsEmpty())
        path = longPath;
    std::string cursorName;
    // A dropped file moves the pane to its folder with the cursor on that file's name; a folder or
    // a root opens itself.
    if (!path.IsDirectory() && !path.IsRoot()) {
        cursorName = path.GetFileName();
        path = path.GetParent();
    }
    factory->ChangeFolderOfCurrentTab(GetPane(), path, cursorName, true);
    ActivatePaneRequested.Emit(GetPane());
}
