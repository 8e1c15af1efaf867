#include "ui/mainframe/ZQToolBarIcons.h"

#include "common/commands/ZQCommandIds.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <set>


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

// Finds the theme's icon, or draws the command's own, when a picture is
// first asked for; then answers from what it found.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(const IconSpec* spec) : m_spec(spec) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Resolved(size).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Resolved(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Resolved(size).actualSize(size, mode, state);
    }
    // A drawn picture stands in wherever the theme has none.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZQToolBarIcon"); }

private:
    /// The icon to answer from, with a drawn picture of `size` in it when
    /// the theme has none.
    const QIcon& Resolved(const QSize& size)
    {
        if (!m_looked) {
            m_looked = true;
            if (m_spec && *m_spec->theme)
                m_icon = QIcon::fromTheme(QString::fromLatin1(m_spec->theme));
            m_themed = !m_icon.isNull();
        }
        const int side = std::max(1, std::min(size.width(), size.height()));
        if (!m_themed && m_drawnSides.insert(side).second)
            m_icon.addPixmap(Draw(m_spec, side));
        return m_icon;
    }

    const IconSpec* m_spec;
    bool m_looked = false;
    bool m_themed = false;
    QIcon m_icon;
    std::set<int> m_drawnSides;
};

}  // namespace

QIcon ZQToolBarIcons::Icon(int commandId)
{
    return QIcon(new LazyIconEngine(Find(commandId)));
}
