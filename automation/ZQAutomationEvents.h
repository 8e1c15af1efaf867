#pragma once
// Sends the automation events as D-Bus signals of the objects' signal
// interfaces: the command progress, the add-in notifier's program events
// and the text viewer's. Every member may be called from any thread and
// returns once the signal is queued for the bus, never waiting for a
// receiver; signals sent from one thread leave in the order they were sent.
// Without a bus connection the events go nowhere: the program makes its
// sender before it knows whether there is a bus, and takes the connection
// away before it leaves the bus.

#include "workers/ZQAddinEvents.h"

#include <QDBusConnection>

#include <mutex>
#include <optional>
#include <string>

class ZQAutomationEvents final : public ZQAddinEvents {
public:
    /// Sends nothing until Connect.
    ZQAutomationEvents() = default;
    explicit ZQAutomationEvents(const QDBusConnection& connection);

    /// The events leave on `connection` from now on.
    void Connect(const QDBusConnection& connection);
    /// The events go nowhere from now on.
    void Disconnect();

    void ForceFire_GotEvent(const std::string& title, const std::string& status, const std::string& info);

    void ForceFire_OnIdle() override;
    void ForceFire_OnKeyPressed(int shiftFlags, int virtualKey) override;
    void ForceFire_OnWindowSizeChanged(int type) override;
    void ForceFire_OnEnterKeyPressed(int shiftFlags, const std::string& fullPath) override;
    void ForceFire_OnDirectoryChanged(const std::string& directory, int pane) override;
    void ForceFire_OnZQExit() override;

    void ForceFire_OnViewerOpen(int open);
    void ForceFire_OnCharNotify(const std::string& text);
    /// `edge`: ZQEdgeType.
    void ForceFire_OnCursorReachedEdge(int edge);

private:
    void Send(const char* path, const char* interface, const char* name, const QVariantList& arguments);

    std::mutex m_lock;
    std::optional<QDBusConnection> m_connection;  // guarded by m_lock
};
