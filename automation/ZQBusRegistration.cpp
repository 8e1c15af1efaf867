#include "automation/ZQBusRegistration.h"

#include "common/ZQServiceFile.h"
#include "platform/SessionBusApi.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

/// A running bus reads its service files again only when asked (or when it
/// watches a folder that existed at its start).
void ReloadBusConfig()
{
    // Without an address the bus library would start its thread for nothing.
    if (!plat::HasSessionBusAddress())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
}

}  // namespace

int ZQBusRegistration::Run(const ZQServiceFile& service, bool registering, const std::string& program,
                           const std::function<void(const std::string&)>& notice)
{
    const bool done = registering ? service.Register(program) : service.Unregister();
    // The reason is the last error, read before anything else can set it.
    if (!done)
        notice(service.FailureText(registering));
    ReloadBusConfig();
    return done ? 0 : 1;
}
