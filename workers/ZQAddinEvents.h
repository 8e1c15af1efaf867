#pragma once
// The program events that add-ins receive, as the add-in notifier raises
// them: the members of the automation objects that send each event to every
// connected add-in. The automation layer implements them; the notifier
// calls them on its own thread, one at a time and never under its lock.
// An implementation must not wait for the add-ins.

#include <string>

class ZQAddinEvents {
public:
    virtual ~ZQAddinEvents() = default;

    virtual void ForceFire_OnIdle() = 0;
    /// `shiftFlags`: 1 Shift, 2 Ctrl, 4 Alt, added; `virtualKey` a Windows
    /// virtual-key code.
    virtual void ForceFire_OnKeyPressed(int shiftFlags, int virtualKey) = 0;
    /// SIZE_RESTORED 0, SIZE_MINIMIZED 1, SIZE_MAXIMIZED 2.
    virtual void ForceFire_OnWindowSizeChanged(int type) = 0;
    /// A file handed to the add-ins by its extension: 0 viewed, 1 edited.
    virtual void ForceFire_OnEnterKeyPressed(int shiftFlags, const std::string& fullPath) = 0;
    virtual void ForceFire_OnDirectoryChanged(const std::string& directory, int pane) = 0;
    virtual void ForceFire_OnZQExit() = 0;
};
