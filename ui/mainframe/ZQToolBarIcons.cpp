#include "ui/mainframe/ZQToolBarIcons.h"

#include "common/commands/ZQCommandIds.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <memory>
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

/// Whether the desktop chose an icon theme. Without one Qt looks only in
/// its fallback theme, which holds programs' icons and hardly ever a
/// command's, and reading that theme's index takes milliseconds.
bool DesktopChoseATheme()
{
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QIcon::fallbackThemeName();
}

// What an icon and its copies found: the theme's icon, or the pictures
// drawn so far.
struct IconState {
    IconState(const IconSpec* command, std::function<void()> repaint) : spec(command), themedLater(std::move(repaint)) {}

    const IconSpec* spec;
    std::function<void()> themedLater;
    bool looked = false;
    bool themed = false;
    QIcon icon;
    std::set<int> drawnSides;

    /// Takes the theme's icon; false when the theme has none.
    bool LookUp()
    {
        QIcon found = QIcon::fromTheme(QString::fromLatin1(spec->theme));
        if (found.isNull())
            return false;
        icon = std::move(found);
        themed = true;
        return true;
    }
};

// Finds the theme's icon, or draws the command's own, when a picture is
// first asked for; then answers from what it found. Without a desktop
// theme the drawn picture shows first and the fallback theme is asked once
// the event loop is free again, that is after the window's first picture.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::shared_ptr<IconState> state) : m_state(std::move(state)) {}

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
        IconState& state = *m_state;
        if (!state.looked) {
            state.looked = true;
            if (state.spec && *state.spec->theme)
                LookUp();
        }
        const int side = std::max(1, std::min(size.width(), size.height()));
        if (!state.themed && state.drawnSides.insert(side).second)
            state.icon.addPixmap(Draw(state.spec, side));
        return state.icon;
    }

    void LookUp()
    {
        if (DesktopChoseATheme()) {
            m_state->LookUp();
            return;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), [weak = std::weak_ptr<IconState>(m_state)] {
            const std::shared_ptr<IconState> state = weak.lock();
            if (state && state->LookUp() && state->themedLater)
                state->themedLater();
        });
    }

    std::shared_ptr<IconState> m_state;
};

}  // namespace

QIcon ZQToolBarIcons::Icon(int commandId, std::function<void()> themedLater)
{
    return QIcon(new LazyIconEngine(std::make_shared<IconState>(Find(commandId), std::move(themedLater))));
}
