#pragma once
// The six automation objects of the file manager, made together on one
// host and one events sender, and exported on a bus connection at their
// paths with their adaptors. User-interface thread only; the host and the
// events outlive the objects.

#include <QDBusConnection>

#include <memory>
#include <optional>
#include <vector>

class CZQCommand;
class CZQControl;
class CZQDirectory;
class CZQListModel;
class CZQListView;
class CZQTextViewer;
class ZQAutomationEvents;
class ZQAutomationHost;

class ZQAutomationObjects {
public:
    ZQAutomationObjects(ZQAutomationHost& host, ZQAutomationEvents& events);
    /// Takes the objects off the bus first.
    ~ZQAutomationObjects();
    ZQAutomationObjects(const ZQAutomationObjects&) = delete;
    ZQAutomationObjects& operator=(const ZQAutomationObjects&) = delete;

    /// Exports every object on `connection`; false, with none exported,
    /// when one of the paths is taken.
    bool Register(const QDBusConnection& connection);
    /// Takes the objects off the bus they were exported on.
    void Unregister();

    CZQCommand& GetCommand() { return *m_command; }
    CZQListView& GetListView() { return *m_listView; }
    CZQListModel& GetListModel() { return *m_listModel; }
    CZQControl& GetControl() { return *m_control; }
    CZQDirectory& GetDirectory() { return *m_directory; }
    CZQTextViewer& GetTextViewer() { return *m_textViewer; }

private:
    std::unique_ptr<CZQCommand> m_command;
    std::unique_ptr<CZQListView> m_listView;
    std::unique_ptr<CZQListModel> m_listModel;
    std::unique_ptr<CZQControl> m_control;
    std::unique_ptr<CZQDirectory> m_directory;
    std::unique_ptr<CZQTextViewer> m_textViewer;
    std::optional<QDBusConnection> m_connection;
    std::vector<const char*> m_registered;
};
