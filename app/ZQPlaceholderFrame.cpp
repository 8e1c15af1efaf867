#include "app/ZQPlaceholderFrame.h"

#include "app/ZQSingleInstance.h"
#include "platform/SyncApi.h"

#include <QLabel>
#include <QStatusBar>

ZQPlaceholderFrame::ZQPlaceholderFrame()
{
    // The title is the active pane's path followed by " - zq/y"; no pane
    // exists yet.
    setWindowTitle(QStringLiteral(" - zq/y"));
    auto* label = new QLabel(QStringLiteral("メインウィンドウは未実装です"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    statusBar();
    resize(800, 600);
}

ZQPlaceholderFrame::~ZQPlaceholderFrame()
{
    // First, so that no message is handed to a window being destroyed.
    if (m_endpoint)
        plat::CloseWindowEndpoint(m_endpoint);
}

bool ZQPlaceholderFrame::Listen()
{
    if (!m_endpoint) {
        m_endpoint = plat::CreateWindowEndpoint(kMainWindowClassName, [this](const std::string& message) {
            QMetaObject::invokeMethod(this, [this, message] { OnWindowMessage(message); }, Qt::QueuedConnection);
        });
    }
    return m_endpoint != nullptr;
}

void ZQPlaceholderFrame::OnWindowMessage(const std::string& message)
{
    if (message == kActivateMessage) {
        raise();
        activateWindow();
    } else if (message == kRestoreMessage) {
        if (isMinimized() || isMaximized())
            showNormal();
    } else if (message == kCloseMessage) {
        close();
    }
}
