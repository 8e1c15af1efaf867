/*
 * Turns icon handles into QIcons. A handle whose pixel buffer exactly fills its width and height
 * becomes an image icon, made fresh on each call. Any other handle goes by its key through a
 * per-provider cache, which MakeIcon fills once per key. MakeIcon maps the icon reader's
 * parent-folder and directory keys, and MIME type names, to theme icons. Each has a 16-pixel
 * picture drawn here as its fallback, so a key never yields a null icon.
 */
#include "ui/views/ZQIconProvider.h"

#include "filelist/ZQDelayIconReader.h"
#include "filelist/ZQIconHandle.h"

#include <QImage>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>
#include <functional>

namespace {

// draw gets an antialiased painter on a transparent kDrawnSize square. Painting is ended before
// the pixmap is wrapped in the icon.
QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(ZQIconProvider::kDrawnSize, ZQIconProvider::kDrawnSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

void DrawFolderShape(QPainter& painter)
{
    QPainterPath path;
    // Half-pixel coordinates put the one-pixel outline on pixel centres, so it stays sharp under
    // antialiasing.
    path.moveTo(1.5, 3.5);
    path.lineTo(6.5, 3.5);
    path.lineTo(8, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    painter.setPen(QColor(0x9c, 0x7a, 0x1c));
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawPath(path);
}

// A theme icon by its name, else the fallback.
QIcon ThemeOr(const char* name, const QIcon& fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

QIcon IconFromImage(const ZQIconHandle& handle)
{
    // HoldsImage must have passed first: the copy reads width values per row, row after row, from
    // the handle's buffer into each scan line.
    QImage image(handle.GetWidth(), handle.GetHeight(), QImage::Format_ARGB32);
    for (int y = 0; y < handle.GetHeight(); ++y) {
        const std::uint32_t* row = handle.GetPixels().data() + static_cast<std::size_t>(y) * handle.GetWidth();
        std::memcpy(image.scanLine(y), row, static_cast<std::size_t>(handle.GetWidth()) * sizeof(std::uint32_t));
    }
    return QIcon(QPixmap::fromImage(image));
}

bool HoldsImage(const ZQIconHandle& handle)
{
    // A buffer that is not exactly width × height values, for example 15 for 4 × 4, is refused.
    // This way IconFromImage never reads past it.
    const int width = handle.GetWidth();
    const int height = handle.GetHeight();
    return width > 0 && height > 0 &&
           handle.GetPixels().size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

QIcon ZQIconProvider::IconFor(const ZQIconHandle& handle)
{
    if (HoldsImage(handle))
        return IconFromImage(handle);
    return IconForKey(handle.GetKey());
}

QIcon ZQIconProvider::IconForKey(const std::string& key)
{
    // The theme lookup and the drawing run once per distinct key; image handles never enter the
    // cache.
    auto found = m_icons.find(key);
    if (found == m_icons.end())
        found = m_icons.emplace(key, MakeIcon(key)).first;
    return found->second;
}

QIcon ZQIconProvider::MakeIcon(const std::string& key)
{
    // The reader's own keys are tested before the MIME database, so they never fall to the
    // unknown-type icon.
    if (key == ZQDelayIconReader::kParentFolderKey)
        return ThemeOr("go-up", DrawnParentFolder());
    if (key == ZQDelayIconReader::kDirectoryKey)
        return ThemeOr("folder", DrawnFolder());
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromStdString(key));
    // A name the MIME database does not know gives an invalid type, which gets the question-mark
    // icon.
    if (!type.isValid())
        return ThemeOr("dialog-question", DrawnUnknown());
    // Two levels of fallback: the type's own theme icon, else its generic theme icon, else the
    // drawn page.
    const QIcon generic = QIcon::fromTheme(type.genericIconName(), DrawnDocument());
    return QIcon::fromTheme(type.iconName(), generic);
}

QIcon ZQIconProvider::DrawnFolder()
{
    return Drawn(DrawFolderShape);
}

QIcon ZQIconProvider::DrawnParentFolder()
{
    return Drawn([](QPainter& painter) {
        DrawFolderShape(painter);
        // The arrow is drawn over the folder: a shaft from y 12 up to y 7, with two heads meeting
        // at its top.
        painter.setPen(QPen(QColor(0x20, 0x4a, 0x87), 1.5));
        painter.drawLine(QPointF(8, 12), QPointF(8, 7));
        painter.drawLine(QPointF(8, 7), QPointF(5.5, 9.5));
        painter.drawLine(QPointF(8, 7), QPointF(10.5, 9.5));
    });
}

QIcon ZQIconProvider::DrawnDocument()
{
    return Drawn([](QPainter& painter) {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(9.5, 1.5);
        page.lineTo(12.5, 4.5);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
        painter.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
        painter.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
    });
}

QIcon ZQIconProvider::DrawnUnknown()
{
    return Drawn([](QPainter& painter) {
        painter.setPen(QColor(0x20, 0x4a, 0x87));
        painter.setBrush(QColor(0xdd, 0xe8, 0xf6));
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        // The mark is centred in the whole 16-pixel square, which shares its centre with the
        // circle at 1.5 plus 13.
        painter.drawText(QRectF(0, 0, kDrawnSize, kDrawnSize), Qt::AlignCenter, QStringLiteral("?"));
    });
}
