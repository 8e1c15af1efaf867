#include "app/ZQFrameEndpoint.h"

#include "common/ZQQuillProxy.h"
#include "common/ZQUiService.h"
#include "platform/SyncApi.h"
#include "ui/mainframe/ZQCommonDialogs.h"

#include <QMainWindow>

ZQFrameEndpoint::~ZQFrameEndpoint()
{
    Close();
}

bool ZQFrameEndpoint::Listen(QMainWindow* window)
{
    m_window = window;
    if (!m_endpoint && m_window) {
        m_endpoint = plat::CreateWindowEndpoint(ZQQuillProxy::kWindowClassName, [this](const std::string& message) {
            // Through the user-interface service, which drops the call when
            // the window has gone by the time it would run.
            PostToUiThread([this, message] { OnWindowMessage(message); });
        });
    }
    return m_endpoint != nullptr;
}

void ZQFrameEndpoint::Close()
{
    // First, so that no message is handed to a window being destroyed.
    if (m_endpoint)
        plat::CloseWindowEndpoint(m_endpoint);
    m_endpoint = nullptr;
    m_window = nullptr;
}

void ZQFrameEndpoint::OnWindowMessage(const std::string& message)
{
    if (!m_window)
        return;
    if (message == ZQProcessProxy::kActivateMessage) {
        ForceForegroundWindow(m_window);
    } else if (message == ZQProcessProxy::kRestoreMessage) {
        if (m_window->isMinimized() || m_window->isMaximized())
            m_window->showNormal();
    } else if (message == ZQProcessProxy::kCloseMessage) {
        m_window->close();
    }
}
