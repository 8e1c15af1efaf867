/*
 * Each ForceFire_ member builds one D-Bus signal from an object path and signal interface in
 * ZQAutomationNames, and hands it to Send. Send emits it on the current connection while holding
 * m_lock. Connect and Disconnect swap that connection under the same lock, and without one every
 * signal is dropped. String arguments cross the bus as QString.
 */
#include "automation/ZQAutomationEvents.h"

#include "automation/ZQAutomationNames.h"

#include <QDBusMessage>

namespace {

// Reads the std::string as UTF-8.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

ZQAutomationEvents::ZQAutomationEvents(const QDBusConnection& connection) : m_connection(connection) {}

// This replaces any earlier connection; signals already queued on the old one stay queued.
void ZQAutomationEvents::Connect(const QDBusConnection& connection)
{
    const std::lock_guard lock(m_lock);
    m_connection = connection;
}

// Once this returns, no Send is still using the old connection, because both hold m_lock.
void ZQAutomationEvents::Disconnect()
{
    const std::lock_guard lock(m_lock);
    m_connection.reset();
}

void ZQAutomationEvents::ForceFire_GotEvent(const std::string& title, const std::string& status,
                                            const std::string& info)
{
    // Goes out on the command object, with the three strings in the order title, status, info.
    Send(ZQAutomationNames::kCommandPath, ZQAutomationNames::kCommandEvents, "GotEvent",
         {Text(title), Text(status), Text(info)});
}

void ZQAutomationEvents::ForceFire_OnIdle()
{
    Send(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlEvents, "OnIdle", {});
}

void ZQAutomationEvents::ForceFire_OnKeyPressed(int shiftFlags, int virtualKey)
{
    // Both values travel as int arguments.
    Send(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlEvents, "OnKeyPressed", {shiftFlags, virtualKey});
}

void ZQAutomationEvents::ForceFire_OnWindowSizeChanged(int type)
{
    Send(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlEvents, "OnWindowSizeChanged", {type});
}

void ZQAutomationEvents::ForceFire_OnEnterKeyPressed(int shiftFlags, const std::string& fullPath)
{
    Send(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlEvents, "OnEnterKeyPressed",
         {shiftFlags, Text(fullPath)});
}

void ZQAutomationEvents::ForceFire_OnDirectoryChanged(const std::string& directory, int pane)
{
    // The order here sets the signal's argument order: the folder first, then the pane.
    Send(ZQAutomationNames::kListModelPath, ZQAutomationNames::kListModelEvents, "OnDirectoryChanged",
         {Text(directory), pane});
}

void ZQAutomationEvents::ForceFire_OnZQExit()
{
    Send(ZQAutomationNames::kControlPath, ZQAutomationNames::kControlEvents, "OnZQExit", {});
}

void ZQAutomationEvents::ForceFire_OnViewerOpen(int open)
{
    Send(ZQAutomationNames::kTextViewerPath, ZQAutomationNames::kTextViewerEvents, "OnViewerOpen", {open});
}

void ZQAutomationEvents::ForceFire_OnCharNotify(const std::string& text)
{
    Send(ZQAutomationNames::kTextViewerPath, ZQAutomationNames::kTextViewerEvents, "OnCharNotify", {Text(text)});
}

void ZQAutomationEvents::ForceFire_OnCursorReachedEdge(int edge)
{
    Send(ZQAutomationNames::kTextViewerPath, ZQAutomationNames::kTextViewerEvents, "OnCursorReachedEdge", {edge});
}

void ZQAutomationEvents::Send(const char* path, const char* interface, const char* name,
                              const QVariantList& arguments)
{
    // QDBusConnection::send only queues the message for the connection's
    // own thread, so no caller waits for a receiver.
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(interface),
                                                     QString::fromLatin1(name));
    // The message is built before the lock is taken, so the lock covers only the check and the
    // send.
    signal.setArguments(arguments);
    // Sent under the lock, so that a Disconnect returns after every signal
    // that got the connection, and signals keep their order.
    const std::lock_guard lock(m_lock);
    // With no connection the signal is dropped, and the caller gets no error.
    if (m_connection)
        m_connection->send(signal);
}
