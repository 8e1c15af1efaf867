#pragma once
// The state of the built-in text viewer that automation reports: whether a
// file is shown and the text of the cursor's line. Process-wide; every
// member is thread-safe, since automation reads while the viewer writes.

#include <string>

class ZQTextViewerState {
public:
    ZQTextViewerState() = delete;

    static bool IsOpen();
    static void SetOpen(bool open);

    /// A copy of the text of the viewer's cursor line; empty while no file is shown.
    static std::string GetCurrentLine();
    static void SetCurrentLineText(const std::string& text);

};
