/*
 * Holds the viewer state in file-local statics: an atomic flag for whether a file is shown, and
 * the cursor line, which is read as a copy and written only under one mutex.
 */
#include "viewermodel/ZQTextViewerState.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_open{false};

std::mutex& CurrentLineLock()
{
    static std::mutex lock;
    return lock;
}

std::string& CurrentLine()
{
    static std::string line;
    return line;
}

}  // namespace

bool ZQTextViewerState::IsOpen()
{
    return g_open;
}

void ZQTextViewerState::SetOpen(bool open)
{
    g_open = open;
}

std::string ZQTextViewerState::GetCurrentLine()
{
    std::lock_guard<std::mutex> lock(CurrentLineLock());
    return CurrentLine();
}

void ZQTextViewerState::SetCurrentLineText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(CurrentLineLock());
    CurrentLine() = text;
}
