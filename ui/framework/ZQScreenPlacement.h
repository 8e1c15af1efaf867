#pragma once
// Where a window whose rectangle was saved goes when it opens again: where
// it was, unless that is off every screen (a monitor unplugged, a hand-
// edited setting), which would leave a window the user cannot reach.

#include <QList>
#include <QRect>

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
};
