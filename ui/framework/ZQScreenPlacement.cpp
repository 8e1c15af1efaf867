/*
 * Keeps a saved window rectangle reachable: a frame whose title bar and a grip's width show on
 * some screen stays put, else it is shrunk and clamped into the first screen, for this display the
 * primary one. Place and SavedRect convert between Qt's inside size and the frame's corner.
 */
#include "ui/framework/ZQScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// How much of a window must show for the user to take it by its title bar.
constexpr int kGrip = 48;

// The frame's top must lie on the screen with kGrip pixels below it, and kGrip pixels of width
// (all of it when narrower) must overlap; a top of -200 on a screen from 0 fails.
bool Reachable(const QRect& frame, const QRect& screen)
{
    const QRect shown = frame.intersected(screen);
    const bool titleShows = frame.top() >= screen.top() && frame.top() <= screen.bottom() - kGrip;
    return titleShows && shown.width() >= std::min(kGrip, frame.width());
}

}  // namespace

QRect ZQScreenPlacement::OntoScreen(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    for (const QRect& screen : screens)
        if (Reachable(frame, screen))
            return frame;
    const QRect& screen = screens.front();
    // Shrinking first keeps both clamp ranges non-empty, as std::clamp needs; right() is
    // inclusive, hence +1: width 400 on a 1280-wide screen ⇒ left at most 880.
    QRect placed(frame.topLeft(), frame.size().boundedTo(screen.size()));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() + 1 - placed.height()));
    return placed;
}

QRect ZQScreenPlacement::OntoScreen(const QRect& frame)
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(screen->availableGeometry());
    return OntoScreen(frame, screens);
}

void ZQScreenPlacement::Place(QWidget& window, const QRect& saved)
{
    const QSize border = window.frameGeometry().size() - window.size();
    const QRect frame = OntoScreen(QRect(saved.topLeft(), saved.size() + border));
    window.resize(frame.size() - border);
    window.move(frame.topLeft());
}

QRect ZQScreenPlacement::SavedRect(const QWidget& window)
{
    if (window.isMaximized() || window.isMinimized())
        return window.normalGeometry().translated(window.pos() - window.geometry().topLeft());
    return QRect(window.pos(), window.size());
}
