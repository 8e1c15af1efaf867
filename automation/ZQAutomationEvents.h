#pragma once
// Sends the automation events as D-Bus signals of the objects' signal
// interfaces: the command progress, the add-in notifier's program events
// and the text viewer's. Every member may be called from any thread and
// returns once the signal is queued for the bus, never waiting for a
// receiver; signals sent from one thread leave in the order they were sent.
// Without a bus connection the events go nowhere.

#include "workers/ZQAddinEvents.h"

#include <QDBusConnection>

#include <string>

class ZQAutomationEvents final : public ZQAddinEvents {
public:
    explicit ZQAutomationEvents(const QDBusConnection& connection);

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

    const QDBusConnection m_connection;
};
