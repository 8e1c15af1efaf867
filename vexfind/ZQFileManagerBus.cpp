#include "vexfind/ZQFileManagerBus.h"

#include "automation/ZQAutomationNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QString>
#include <QVariant>

#include <utility>

namespace {

QDBusMessage Message(const char* path, const char* interface, const char* method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(ZQAutomationNames::kService),
                                                       QString::fromLatin1(path), QString::fromLatin1(interface),
                                                       QString::fromLatin1(method));
    call.setArguments(arguments);
    return call;
}

QDBusMessage Call(const char* path, const char* interface, const char* method, const QVariantList& arguments)
{
    return QDBusConnection::sessionBus().call(Message(path, interface, method, arguments));
}

bool Succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

std::string ZQFileManagerBus::GetUserHome()
{
    const QDBusMessage reply =
        Call(ZQAutomationNames::kDirectoryPath, ZQAutomationNames::kDirectoryInterface, "GetUserHome", {});
    if (!Succeeded(reply) || reply.arguments().isEmpty())
        return std::string();
    return reply.arguments().constFirst().toString().toStdString();
}

bool ZQFileManagerBus::ShowInCurrentPane(const std::string& folder)
{
    return Succeeded(Call(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface,
                          "put_CurrentDir", {QString::fromStdString(folder)}));
}

void ZQFileManagerBus::RefreshList(int pane, std::function<void(bool reached)> answered)
{
    QDBusMessage call = Message(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface,
                                "RefreshList", {pane});
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), &m_pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                         answered(!done->isError());
                         done->deleteLater();
                     });
}
