#include "tests/automation/ZQFakeAutomationHost.h"

#include <utility>

bool ZQFakeAutomationHost::ReadState(State& out)
{
    Note("ReadState");
    // When `readable` is false, `out` is left exactly as the caller passed it, so a test can check
    // that a failed read changes nothing.
    if (readable)
        out = state;
    return readable;
}

ZQAutomationHost::ChangeDirResult ZQFakeAutomationHost::ChangeDir(int paneCode, const std::string& path,
                                                                   const std::string& cursorName, std::string& refusal)
{
    // The " |" before the cursor name keeps an empty name visible in the line, as in "ChangeDir
    // 129 C:\x |".
    Note("ChangeDir " + std::to_string(paneCode) + " " + path + " |" + cursorName);
    // The refusal is copied even when the result reports success, so a test that leaves
    // `changeDirRefusal` empty gets an empty refusal.
    refusal = changeDirRefusal;
    return changeDirResult;
}

void ZQFakeAutomationHost::SetCurrentPane(int pane)
{
    Note("SetCurrentPane " + std::to_string(pane));
}

void ZQFakeAutomationHost::MoveCursor(int pane, const std::string& name)
{
    Note("MoveCursor " + std::to_string(pane) + " " + name);
}

void ZQFakeAutomationHost::Refresh(int pane)
{
    Note("Refresh " + std::to_string(pane));
}

bool ZQFakeAutomationHost::SetMark(int pane, unsigned int mark)
{
    Note("SetMark " + std::to_string(pane) + " " + std::to_string(mark));
    return true;
}

bool ZQFakeAutomationHost::CollectMarked(int paneCode, std::vector<std::string>& paths)
{
    Note("CollectMarked " + std::to_string(paneCode));
    // As in ReadState, `paths` keeps its old contents when `collectable` is false.
    if (collectable)
        paths = marked;
    return collectable;
}

std::uint32_t ZQFakeAutomationHost::GetColor(int which)
{
    // Reads are not noted, so only SetColor shows up among the requests.
    return colors[which];
}

void ZQFakeAutomationHost::SetColor(int which, std::uint32_t color)
{
    Note("SetColor " + std::to_string(which));
    colors[which] = color;
}

void ZQFakeAutomationHost::RedrawAllViews()
{
    Note("RedrawAllViews");
}

bool ZQFakeAutomationHost::SetWallPaper(int pane, bool infoView, const std::string& file, int flags)
{
    // The view kind is folded into the request name, so a test tells the two wallpaper calls apart
    // by their first word.
    Note(std::string(infoView ? "SetInfoWallPaper " : "SetWallPaper ") + std::to_string(pane) + " " + file + " " +
         std::to_string(flags));
    return wallpaperTaken;
}

bool ZQFakeAutomationHost::GetItemInfoString(int pane, std::string& line)
{
    Note("GetItemInfoString " + std::to_string(pane));
    // Always succeeds; an empty `itemInfo` gives an empty line.
    line = itemInfo;
    return true;
}

void ZQFakeAutomationHost::StatusBarMessage(const std::string& text)
{
    Note("StatusBarMessage " + text);
}

bool ZQFakeAutomationHost::GetWindowRect(int code, Rect& rect)
{
    // This is a linear scan in which the first pair listed for a code wins. A code that is absent
    // returns false and leaves `rect` untouched.
    for (const auto& [listed, value] : rects) {
        if (listed == code) {
            rect = value;
            return true;
        }
    }
    return false;
}

bool ZQFakeAutomationHost::GetWindowHandle(int code, std::int32_t& handle)
{
    // Same lookup as GetWindowRect: the first listed pair wins, and `handle` is untouched on a
    // miss.
    for (const auto& [listed, value] : handles) {
        if (listed == code) {
            handle = value;
            return true;
        }
    }
    return false;
}

void ZQFakeAutomationHost::WriteAllSettings()
{
    Note("WriteAllSettings");
}

void ZQFakeAutomationHost::ReadAllSettings()
{
    Note("ReadAllSettings");
}

std::vector<std::string> ZQFakeAutomationHost::Take()
{
    // Hands back everything noted so far and leaves `requests` empty, so each Take sees only the
    // requests made since the one before.
    return std::exchange(requests, {});
}
