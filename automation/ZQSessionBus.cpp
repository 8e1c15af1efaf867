#include "automation/ZQSessionBus.h"

#include "platform/SessionBusApi.h"

ZQSessionBus::ZQSessionBus(std::string service) : m_service(std::move(service)) {}

ZQSessionBus::~ZQSessionBus()
{
    Revoke();
}

bool ZQSessionBus::Register(const std::function<void(const std::string&)>& notice,
                            const std::function<void(const QDBusConnection&)>& exportObjects)
{
    // Without an address the bus library is not touched at all: its first
    // use starts a connection thread of its own, which would only run to
    // fail.
    if (!plat::HasSessionBusAddress()) {
        notice(kNoBusNotice);
        return false;
    }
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
