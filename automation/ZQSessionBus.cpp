#include "automation/ZQSessionBus.h"

#include "platform/ProcessApi.h"
#include "platform/SessionBusApi.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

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
    if (!m_registered)
        notice(OwnerNotice(bus));
    return m_registered;
}

// One bus can serve several desktop sessions (displays) of one user, while
// each display has a program of its own: scripts started on this display
// reach the one that owns the name, which the user is told.
std::string ZQSessionBus::OwnerNotice(const QDBusConnection& bus) const
{
    QDBusConnectionInterface* daemon = bus.interface();
    const QDBusReply<uint> pid = daemon ? daemon->servicePid(QString::fromStdString(m_service)) : QDBusReply<uint>();
    std::string owner = "別のプログラム";
    if (pid.isValid()) {
        const std::string display = plat::GetProcessEnvironmentVariable(pid.value(), "DISPLAY");
        owner = (display.empty() ? std::string("別のzq/y") : "ディスプレイ " + display + " のzq/y") + " (プロセス " +
                std::to_string(pid.value()) + ")";
    }
    return "オートメーション (" + m_service + ") は" + owner +
           "が受け持っています。スクリプトはそちらを操作します。このzq/yはオートメーションを使わずに起動します。";
}

void ZQSessionBus::Revoke()
{
    if (!m_registered)
        return;
    QDBusConnection::sessionBus().unregisterService(QString::fromStdString(m_service));
    m_registered = false;
}
