#pragma once
// The pictures of the tool-bar buttons: the desktop theme's icon where the
// theme has one for the command, else a small picture drawn here, so that
// every button shows something on any desktop. Nothing is looked up or
// drawn until a button first shows its picture, and then only at the size
// it is shown at: the window's start does not wait for pictures of buttons
// that are hidden, nor for sizes never shown. Without a desktop theme the
// fallback theme is asked only after the window's first picture.
// User-interface thread only.

#include <QIcon>

#include <functional>

class ZQToolBarIcons {
public:
    ZQToolBarIcons() = delete;

    /// The icon of a tool-bar command; a drawn one when the theme has none.
    /// `themedLater` is called when a theme icon found after the first
    /// picture replaces the drawn one, so that its button is repainted.
    static QIcon Icon(int commandId, std::function<void()> themedLater = {});
};
