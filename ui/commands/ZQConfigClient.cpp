#include "ui/commands/ZQConfigClient.h"

#include "platform/SessionBusApi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

#include <climits>

namespace {

// The bus library reads this time-out as "wait for ever".
constexpr int kNoTimeout = INT_MAX;

}  // namespace

bool ZQConfigClient::Call(const std::string& method)
{
    if (!plat::HasSessionBusAddress())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QString::fromStdString(method));
    QDBusPendingCall pending = bus.asyncCall(message, kNoTimeout);
    QDBusPendingCallWatcher watcher(pending);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return !watcher.isError();
}
