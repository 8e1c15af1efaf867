#include "automation/ZQSessionBus.h"

ZQSessionBus::ZQSessionBus(std::string service) : m_service(std::move(service)) {}

ZQSessionBus::~ZQSessionBus()
{
    Revoke();
}

bool ZQSessionBus::Register(const std::function<void(const std::string&)>& notice,
                            const std::function<void(const QDBusConnection&)>& exportObjects)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        notice(kNoBusNotice);
        return false;
    }
    if (exportObjects)
        exportObjects(bus);
    m_registered = bus.registerService(QString::fromStdString(m_service));
    return m_registered;
}

void ZQSessionBus::Revoke()
{
    if (!m_registered)
        return;
    QDBusConnection::sessionBus().unregisterService(QString::fromStdString(m_service));
    m_registered = false;
}
