#pragma once
// The pictures of the tool-bar buttons: the desktop theme's icon where the
// theme has one for the command, else a small picture drawn here, so that
// every button shows something on any desktop. User-interface thread only.

#include <QIcon>

#include <string>

class ZQToolBarIcons {
public:
    ZQToolBarIcons() = delete;

    /// The icon of a tool-bar command; a drawn one when the theme has none.
    static QIcon Icon(int commandId);
    /// The drawn icon alone, never the theme's.
    static QIcon DrawnIcon(int commandId);
    /// The theme icon name tried for a command; empty when none is.
    static std::string ThemeName(int commandId);
};
