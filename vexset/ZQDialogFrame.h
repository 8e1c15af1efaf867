#pragma once
// The frame of the program's windows: a dialog keeps the size its controls
// need, so it offers neither maximising nor resizing, and only the
// launcher, the program's own main window, can be minimised.

class QDialog;

class ZQDialogFrame {
public:
    ZQDialogFrame() = delete;

    /// Before `window` shows.
    static void Fix(QDialog& window, bool minimisable = false);
};
