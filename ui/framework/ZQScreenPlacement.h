#pragma once
// Where a window whose rectangle was saved goes when it opens again: where
// it was, unless that is off every screen (a monitor unplugged, a hand-
// edited setting), which would leave a window the user cannot reach.

#include <QList>
#include <QRect>

class QWidget;

class ZQScreenPlacement {
public:
    /// `frame` (the window with its title bar) as it stands when enough of
    /// it shows on one of `screens`, its title bar included; else moved,
    /// and shrunk where it is larger, into the first screen. Screens are
    /// the areas windows may take (without panels); none: `frame` itself.
    /// (0,0 400x300) on (0,0 1280x800) ⇒ unchanged;
    /// (5000,-200 400x300) ⇒ (880,0 400x300).
    static QRect OntoScreen(const QRect& frame, const QList<QRect>& screens);
    /// The same, on the screens of this display.
    static QRect OntoScreen(const QRect& frame);

    /// Puts `window` at a saved rectangle whose corner is the frame's, title
    /// bar included, as move() takes it, and whose size is the inside's
    /// (the frame's own width is known only once the window has been
    /// shown), kept onto a screen as above.
    static void Place(QWidget& window, const QRect& saved);
    /// The rectangle to save for `window` in the same terms; its normal
    /// one while it is maximised or minimised.
    static QRect SavedRect(const QWidget& window);
};
