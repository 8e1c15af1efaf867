#pragma once
// The control object at /ZQControl: the status bar, the main window's and
// the views' rectangles and window ids, the version, saving and reloading
// the settings, and the program events, which the add-in notifier raises
// and a client may raise too.

#include "automation/CZQAutomationObject.h"

class CZQControl final : public CZQAutomationObject {
public:
    /// What GetVersion answers.
    static constexpr char kVersion[] = "02.80.20210811";

    CZQControl(ZQAutomationHost& host, ZQAutomationEvents& events);

    void ForceFire_OnZQExit();
    void ForceFire_OnIdle();
    void ForceFire_OnWindowSizeChanged(int nType);
    void ForceFire_OnEnterKeyPressed(int nShiftFlags, const QString& bstrFullPath);
    void StatusBarMessage(const QString& bstrMessage);
    /// The left edge; the other three edges through the arguments.
    int GetWindowRect(int nFactor, int& nTop, int& nRight, int& nBottom);
    QString GetVersion();
    void ForceFire_OnKeyPressed(int nShiftFlags, int nVirtKeyCode);
    /// Has no effect: the desktop decides which window comes to the front.
    void SetForegroundWindow();
    int GetWindowHandle(int nFactor);
    void WriteAllSettings();
    void ReadAllSettings();
};
