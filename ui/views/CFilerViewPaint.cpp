// CFilerView: painting the page from the cache of laid-out lines. The grid,
// the renderer and the scroll bar are brought up to date where the list or
// the geometry changes; painting only reads them.

#include "ui/views/CFilerView.h"

#include "filelist/ZQFileOperator.h"
#include "platform/VolumeApi.h"
#include "ui/views/DIBSection.h"
#include "ui/framework/ZQColorRef.h"

#include <QPaintEvent>
#include <QPainter>

// Skips the work when the window is minimized or nothing needs repainting. It then paints a
// message for a missing, busy or empty list, or else the items within the clip.
void CFilerView::paintEvent(QPaintEvent* event)
{
    if (window()->isMinimized() || event->rect().isEmpty())
        return;
    QPainter painter(this);
    const QRect clip = event->rect() & ClientRect();
    const ZQFileOperator* list = GetList();
    if (list && !RendererFits(*list)) {
        // The pane's list was replaced before its signal reached this view:
        // the renderer and the grid belong to a list that may be gone.
        painter.fillRect(clip, ToQColor(m_colors.back));
        RenewLater();
        return;
    }
    if (!list) {
        PaintMessage(painter, " 不明", m_colors.back);
    } else if (list->IsBusy()) {
        PaintMessage(painter, list->GetPath().GetText() + " 読み出し中・・・", m_colors.back);
    } else if (list->GetListedCount() == 0) {
        PaintMessage(painter,
                     list->IsRead() ? " ファイルがありません " : " メディアが入っていないか接続されていません ",
                     m_colors.back);
    } else {
        PaintItems(painter, clip, *list);
    }
}

// The message is laid out again only when its text changes. An active view paints it inverted: the
// cell area takes the normal colour and the text takes the background colour.
void CFilerView::PaintMessage(QPainter& painter, const std::string& text, plat::DWORD back)
{
    painter.fillRect(ClientRect(), ToQColor(back));
    if (text != m_messageText || !m_messageValid) {
        m_messageText = text;
        m_messageLine = m_cells.Layout(plat::NameForDisplay(text));
        m_messageValid = true;
    }
    const ZQCellLine& line = m_messageLine;
    const QColor normal = ToQColor(m_colors.normal);
    const QColor background = ToQColor(back);
    if (m_active)
        painter.fillRect(QRect(0, 0, line.columns * m_cells.CharWidth(), m_cells.CharHeight()), normal);
    m_cells.Draw(painter, QPoint(0, 0), line, m_active ? background : normal);
}

// The background colour depends on whether the folder is real. Wallpaper is drawn inside the clip
// only, then every index from First to DrawLimit inclusive whose rectangle meets the clip is
// painted.
void CFilerView::PaintItems(QPainter& painter, const QRect& clip, const ZQFileOperator& list)
{
    const bool real = (list.GetCapabilities() & ZQFileOperator::kRealFolder) != 0;
    painter.fillRect(clip, ToQColor(m_colors.Background(real)));
    if (HasWallpaper()) {
        const DIBSection& picture = *GetWallpaper();
        const QRect target = GetWallpaperRect(GetViewRects(), picture.Image().size());
        painter.save();
        painter.setClipRect(clip);
        painter.drawImage(target.topLeft(), picture.Image());
        painter.restore();
    }
    for (int index = m_grid.First(); index <= m_grid.DrawLimit(); ++index) {
        if (m_grid.ItemRect(index).intersects(clip))
            PaintItem(painter, index, list);
    }
}

void CFilerView::PaintItem(QPainter& painter, int index, const ZQFileOperator& list)
{
    const ZQFileItem* item = list.ItemAt(index);
    if (!item)
        return;
    const bool real = (list.GetCapabilities() & ZQFileOperator::kRealFolder) != 0;
    const bool cursor = index == list.GetCursor();
    // The cursor item is inverted only while the view is active; an inactive cursor gets a raised
    // frame instead, light on the top and left and dark on the bottom and right.
    const bool inverted = m_active && cursor;
    const ZQItemColors colors = m_colors.ItemColors(*item, real, inverted);
    const QColor text = ToQColor(colors.text);
    const QRect rect = m_grid.ItemRect(index);
    // Other items show the background (or the wallpaper) painted beneath.
    if (inverted)
        painter.fillRect(rect, ToQColor(colors.back));
    const CachedItem& lines = CachedLine(index, list);
    m_cells.Draw(painter, rect.topLeft(), lines.first, text);
    if (m_linesPerItem == 2)
        m_cells.Draw(painter, rect.topLeft() + QPoint(0, m_cells.CharHeight()), lines.second,
                     ToQColor(ZQViewColors::Average(colors.text, colors.back)));
    if (!lines.icon.isNull()) {
        // Without a renderer the icon goes in column 2.
        const int column = m_renderer ? m_renderer->GetIconColumn() : 2;
        painter.drawPixmap(rect.left() + column * m_cells.CharWidth(), rect.top(), lines.icon);
    }
    if (cursor && !m_active) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    // The hover underline appears only in an active view.
    if (m_active && index == HoverItem()) {
        painter.setPen(text);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

// Keeps one entry per drawable index from First to DrawLimit, and the whole cache is reset when
// the first index or the count changes. Trace: First 20 and DrawLimit 59 give 40 entries, and
// index 25 uses slot 5.
const CFilerView::CachedItem& CFilerView::CachedLine(int index, const ZQFileOperator& list)
{
    const auto size = static_cast<std::size_t>(m_grid.DrawLimit() - m_grid.First() + 1);
    if (m_cacheFirst != m_grid.First() || m_cache.size() != size) {
        m_cacheFirst = m_grid.First();
        m_cache.assign(size, CachedItem{});
    }
    CachedItem& cached = m_cache[static_cast<std::size_t>(index - m_cacheFirst)];
    // Without a renderer the entry stays invalid, so a later paint fills it.
    if (cached.valid || !m_renderer)
        return cached;
    std::string text;
    const bool twoRows = m_linesPerItem == 2;
    // Names show mapped host characters readably; the mapping keeps one
    // character per character, so the renderer's columns stay.
    m_renderer->RenderLine(index, text, twoRows);
    cached.first = m_cells.Layout(plat::NameForDisplay(text));
    if (twoRows) {
        m_renderer->RenderItem(index, text);
        cached.second = m_cells.Layout(plat::NameForDisplay(text));
    }
    const ZQFileItem* item = list.ItemAt(index);
    // Icons are made only when the FileInfo flags include kIconSpace.
    cached.icon = (m_record.FileInfo & ZQRender::kIconSpace) && item ? IconOf(*item) : QPixmap();
    cached.valid = true;
    return cached;
}

QPixmap CFilerView::IconOf(const ZQFileItem& item)
{
    const auto& icon = item.GetIcon();
    if (!icon)
        return {};
    // The icon is two cells wide and one cell high: cells of 8×16 give a 16×16 pixmap.
    return m_icons.IconFor(*icon).pixmap(QSize(2 * m_cells.CharWidth(), m_cells.CharHeight()));
}

int CFilerView::HoverItem() const
{
    // Returns -1 while not hovering, which no listed index matches.
    return m_hover ? m_grid.HitTest(m_lastPointer) : -1;
}
