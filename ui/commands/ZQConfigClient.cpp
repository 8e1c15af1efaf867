/*
 * Calls a dialog method of the configuration service over the session bus and checks whether that
 * service can be reached. Call sends the main window's id and the DISPLAY variable as arguments,
 * then waits in a local event loop that takes no user input until the reply arrives. IsInstalled
 * asks the bus daemon first and falls back to looking for the service file on disk.
 */
#include "ui/commands/ZQConfigClient.h"

#include "common/ZQServiceFile.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/SessionBusApi.h"
#include "ui/framework/ZQQtUiService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QMainWindow>

#include <climits>

namespace {

// The bus library reads this time-out as "wait for ever".
constexpr int kNoTimeout = INT_MAX;

}  // namespace

bool ZQConfigClient::Call(const std::string& method)
{
    // Without a session bus address no connection is attempted and the call fails at once.
    if (!plat::HasSessionBusAddress())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QString::fromStdString(method));
    // The dialog is to stay above the window that waits for it, on its
    // display: the bus may serve the user's other displays too.
    ZQQtUiService* ui = ZQQtUiService::Instance();
    QMainWindow* window = ui ? ui->GetMainWindow() : nullptr;
    // A window id of 0 is sent when there is no user-interface service or it has no main window.
    message << static_cast<qulonglong>(window ? window->winId() : 0)
            << QString::fromStdString(plat::GetEnvironmentVariable("DISPLAY"));
    QDBusPendingCall pending = bus.asyncCall(message, kNoTimeout);
    QDBusPendingCallWatcher watcher(pending);
    // A reply that has already arrived needs no loop; otherwise the loop quits on the watcher's
    // finished signal.
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return !watcher.isError();
}

bool ZQConfigClient::IsInstalled(const QDBusConnection& bus)
{
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    const QString service = QString::fromLatin1(kService);
    if (daemon->isServiceRegistered(service).value() || daemon->activatableServiceNames().value().contains(service))
        return true;
    const std::string file = ZQServiceFile(ZQServiceFile::kVexsetService).GetPath();
    // An empty service-file path and a missing file both count as not installed.
    return !file.empty() && plat::GetFileAttributes(file) != plat::INVALID_FILE_ATTRIBUTES;
}
