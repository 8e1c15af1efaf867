/*
 * Owns the automation service name on the session bus from a successful Register until Revoke or
 * destruction.
 */
#include "app/ZQAutomationBus.h"

#include "common/ZQServiceFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

ZQAutomationBus::~ZQAutomationBus()
{
    Revoke();
}

bool ZQAutomationBus::Register(const std::function<void(const std::string&)>& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The notice is called only when there is no bus; a refused name just returns false.
    if (!bus.isConnected()) {
        notice(kNoBusNotice);
        return false;
    }
    m_registered = bus.registerService(QString::fromLatin1(ZQServiceFile::kQuillzapService));
    return m_registered;
}

void ZQAutomationBus::Revoke()
{
    // Revoking without a registration, or twice, does nothing.
    if (!m_registered)
        return;
    QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(ZQServiceFile::kQuillzapService));
    m_registered = false;
}
