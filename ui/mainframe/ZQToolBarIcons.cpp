#include "ui/mainframe/ZQToolBarIcons.h"

#include "common/commands/ZQCommandIds.h"

#include <QPainter>
#include <QPixmap>


namespace {

enum class Tint { Move, Jump, Edit, View, Sort };

struct IconSpec {
    int id;
    const char* theme;
    /// What the drawn icon shows: one or two characters.
    const char* glyph;
    Tint tint;
};

constexpr IconSpec kIcons[] = {
    {kCmdHistoryBack, "go-previous", "←", Tint::Move},
    {kCmdHistoryForward, "go-next", "→", Tint::Move},
    {kCmdDirectoryHistory, "document-open-recent", "H", Tint::Move},
    {kCmdParentDirectory, "go-up", "↑", Tint::Move},
    {kCmdTreeSelect, "view-list-tree", "T", Tint::Move},
    {kCmdChangeDrive, "drive-harddisk", "D", Tint::Move},
    {kCmdSystemFolder, "folder", "S", Tint::Move},
    {kCmdJumpDirectory, "bookmarks", "J", Tint::Move},
    {kCmdJumpDirectory1 + 0, "", "1", Tint::Jump},
    {kCmdJumpDirectory1 + 1, "", "2", Tint::Jump},
    {kCmdJumpDirectory1 + 2, "", "3", Tint::Jump},
    {kCmdJumpDirectory1 + 3, "", "4", Tint::Jump},
    {kCmdJumpDirectory1 + 4, "", "5", Tint::Jump},
    {kCmdJumpDirectory1 + 5, "", "6", Tint::Jump},
    {kCmdJumpDirectory1 + 6, "", "7", Tint::Jump},
    {kCmdJumpDirectory1 + 7, "", "8", Tint::Jump},
    {kCmdJumpDirectory1 + 8, "", "9", Tint::Jump},
    {kCmdClipboardCut, "edit-cut", "✂", Tint::Edit},
    {kCmdClipboardCopy, "edit-copy", "C", Tint::Edit},
    {kCmdPaste, "edit-paste", "P", Tint::Edit},
    {kCmdCopyNames, "", "N", Tint::Edit},
    {kCmdSwapPanes, "", "⇔", Tint::View},
    {kCmdNameWidthDown, "zoom-out", "-", Tint::View},
    {kCmdNameWidthUp, "zoom-in", "+", Tint::View},
    {kCmdDisplayMask, "view-filter", "*", Tint::View},
    {kCmdSortByName, "", "名", Tint::Sort},
    {kCmdSortByExtension, "", "拡", Tint::Sort},
    {kCmdSortBySize, "", "大", Tint::Sort},
    {kCmdSortByCreationTime, "", "作", Tint::Sort},
    {kCmdSortByAccessTime, "", "ア", Tint::Sort},
    {kCmdSortByWriteTime, "", "更", Tint::Sort},
    {kCmdNoSort, "", "無", Tint::Sort},
    {kCmdSortWrite, "document-save", "W", Tint::Sort},
};

const IconSpec* Find(int commandId)
{
    for (const IconSpec& spec : kIcons) {
        if (spec.id == commandId)
            return &spec;
    }
    return nullptr;
}

QColor TintColour(Tint tint)
{
    switch (tint) {
    case Tint::Move:
        return QColor(0x2E, 0x6B, 0xB8);
    case Tint::Jump:
        return QColor(0xC0, 0x7A, 0x12);
    case Tint::Edit:
        return QColor(0x3A, 0x8A, 0x3A);
    case Tint::View:
        return QColor(0x7A, 0x4C, 0xA8);
    case Tint::Sort:
        return QColor(0xA8, 0x3A, 0x3A);
    }
    return Qt::darkGray;
}

QPixmap Draw(const IconSpec* spec, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = spec ? TintColour(spec->tint) : QColor(Qt::darkGray);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    painter.setPen(tint.darker(140));
    painter.setBrush(tint);
    painter.drawRoundedRect(box, size / 5.0, size / 5.0);
    QFont font = painter.font();
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(spec ? spec->glyph : "?"));
    return pixmap;
}

}  // namespace

QIcon ZQToolBarIcons::Icon(int commandId)
{
    const std::string theme = ThemeName(commandId);
    if (!theme.empty()) {
        QIcon icon = QIcon::fromTheme(QString::fromStdString(theme));
        if (!icon.isNull())
            return icon;
    }
    return DrawnIcon(commandId);
}

QIcon ZQToolBarIcons::DrawnIcon(int commandId)
{
    const IconSpec* spec = Find(commandId);
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(Draw(spec, size));
    return icon;
}

std::string ZQToolBarIcons::ThemeName(int commandId)
{
    const IconSpec* spec = Find(commandId);
    return spec ? spec->theme : std::string();
}
