/*
 * Forwards the control calls. ForceFire methods convert their arguments and hand them to the
 * events object. Settings and status-bar calls go to the host. Window queries mark the call failed
 * when the host cannot answer, yet still return a value.
 */
#include "automation/CZQControl.h"

#include "automation/ZQAutomationError.h"
#include "automation/ZQAutomationEvents.h"
#include "automation/ZQAutomationHost.h"
#include "ZQControlAdaptor.h"

CZQControl::CZQControl(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    new IZQControlAdaptor(this);
    new _IZQControlEventsAdaptor(this);
}

void CZQControl::ForceFire_OnZQExit()
{
    Events().ForceFire_OnZQExit();
}

void CZQControl::ForceFire_OnIdle()
{
    Events().ForceFire_OnIdle();
}

void CZQControl::ForceFire_OnWindowSizeChanged(int nType)
{
    Events().ForceFire_OnWindowSizeChanged(nType);
}

void CZQControl::ForceFire_OnEnterKeyPressed(int nShiftFlags, const QString& bstrFullPath)
{
    Events().ForceFire_OnEnterKeyPressed(nShiftFlags, bstrFullPath.toStdString());
}

void CZQControl::StatusBarMessage(const QString& bstrMessage)
{
    Host().StatusBarMessage(bstrMessage.toStdString());
}

int CZQControl::GetWindowRect(int nFactor, int& nTop, int& nRight, int& nBottom)
{
    ZQAutomationHost::Rect rect;
    if (!Host().GetWindowRect(nFactor, rect))
        Fail(ZQAutomationError::kFailed);
    nTop = rect.top;
    nRight = rect.right;
    nBottom = rect.bottom;
    return rect.left;
}

QString CZQControl::GetVersion()
{
    return QString::fromLatin1(kVersion);
}

void CZQControl::ForceFire_OnKeyPressed(int nShiftFlags, int nVirtKeyCode)
{
    Events().ForceFire_OnKeyPressed(nShiftFlags, nVirtKeyCode);
}

void CZQControl::SetForegroundWindow() {}

int CZQControl::GetWindowHandle(int nFactor)
{
    std::int32_t handle = 0;
    // A failure keeps the handle at 0 and marks the call failed, but the 0 is still returned.
    if (!Host().GetWindowHandle(nFactor, handle))
        Fail(ZQAutomationError::kFailed);
    return handle;
}

void CZQControl::WriteAllSettings()
{
    Host().WriteAllSettings();
}

void CZQControl::ReadAllSettings()
{
    Host().ReadAllSettings();
}
