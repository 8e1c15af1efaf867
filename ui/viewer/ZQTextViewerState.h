#pragma once
// The state of the built-in text viewer that automation reports: whether a
// file is shown and the text of the cursor's line, plus the sink that
// receives the viewer's events. Process-wide; every member is thread-safe,
// since automation reads while the viewer writes.

#include <string>

class ZQTextViewerEvents;

class ZQTextViewerState {
public:
    ZQTextViewerState() = delete;

    static bool IsOpen();
    static void SetOpen(bool open);

    /// A copy of the text of the viewer's cursor line; empty while no file is shown.
    static std::string GetCurrentLine();
    static void SetCurrentLineText(const std::string& text);

    /// Installs `sink` (null: none, the events go nowhere) and returns the
    /// one installed before. The caller keeps ownership and replaces the
    /// sink only while the viewer is closed.
    static ZQTextViewerEvents* SetEventSink(ZQTextViewerEvents* sink);
    static ZQTextViewerEvents* GetEventSink();
};
