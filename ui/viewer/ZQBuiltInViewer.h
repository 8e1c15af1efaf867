#pragma once
// The one door to the built-in text viewer for the rest of the program:
// the launcher of viewers calls it when the standard viewer is the
// built-in one, and starts the standard editor itself when the answer asks
// for it. User-interface thread only.

#include <string>

class QWidget;

/// What the viewer answered.
struct ZQViewerAnswer {
    /// 1 when the file was shown, 0 when it could not be (the user has been told).
    int result = 0;
    /// The user asked for the standard editor at `editLine` (a display
    /// line, counted from 0).
    bool editRequested = false;
    int editLine = 0;
};

/// Shows `path` (program grammar) in the built-in viewer, modally over
/// `mainWindow`, and returns once the user has closed it.
ZQViewerAnswer ViewWithBuiltInViewer(QWidget* mainWindow, const std::string& path);
