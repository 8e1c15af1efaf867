/*
 * Sends the search program's requests to the file manager as session-bus method calls on its
 * automation objects. Message builds each call for the registered service name. GetUserHome blocks
 * for its reply with a timeout. ShowInCurrentPane and RefreshList go through Send, which reports
 * success later from the event loop.
 */
#include "vexfind/ZQFileManagerBus.h"

#include "automation/ZQAutomationNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

bool Succeeded(const QDBusMessage& reply)
{
    // An error reply, including the bus's own timeout error, is not a ReplyMessage and so counts
    // as not reached.
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

std::string ZQFileManagerBus::GetUserHome()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A file manager that runs answers at once unless it is stopped or
    // busy; one that does not run yet is started by the bus first.
    const bool running =
        bus.interface() && bus.interface()->isServiceRegistered(QString::fromLatin1(ZQAutomationNames::kService)).value();
    const QDBusMessage reply =
        bus.call(Message(ZQAutomationNames::kDirectoryPath, ZQAutomationNames::kDirectoryInterface, "GetUserHome", {}),
                 QDBus::Block, running ? kAnswerTimeoutMs : kStartTimeoutMs);
    // A successful reply that carries no arguments also gives an empty string.
    if (!Succeeded(reply) || reply.arguments().isEmpty())
        return std::string();
    return reply.arguments().constFirst().toString().toStdString();
}

void ZQFileManagerBus::ShowInCurrentPane(const std::string& folder, Answered answered)
{
    Send(Message(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "put_CurrentDir",
                 {QString::fromStdString(folder)}),
         std::move(answered));
}

void ZQFileManagerBus::RefreshList(int pane, Answered answered)
{
    Send(Message(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelInterface, "RefreshList", {pane}),
         std::move(answered));
}

void ZQFileManagerBus::Send(const QDBusMessage& call, Answered answered)
{
    // Parenting the watcher to m_pending means that destroying this object deletes any watcher
    // still waiting, so its callback never runs.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), &m_pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                         answered(!done->isError());
                         // Uses deleteLater rather than delete, since the watcher is still
                         // emitting finished when this runs.
                         done->deleteLater();
                     });
}
