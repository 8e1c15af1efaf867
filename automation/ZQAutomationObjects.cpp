/*
 * Owns the six automation objects, all built in the constructor on the same host and events
 * sender. Register exports each one at its path and keeps both the connection and the list of
 * paths that succeeded. This lets Unregister remove exactly those paths. The destructor's
 * Unregister runs before the members are destroyed, so no exported path outlives its object.
 */
#include "automation/ZQAutomationObjects.h"

#include "automation/CZQCommand.h"
#include "automation/CZQControl.h"
#include "automation/CZQDirectory.h"
#include "automation/CZQListModel.h"
#include "automation/CZQListView.h"
#include "automation/CZQTextViewer.h"
#include "automation/ZQAutomationNames.h"

#include <utility>

ZQAutomationObjects::ZQAutomationObjects(ZQAutomationHost& host, ZQAutomationEvents& events)
    : m_command(std::make_unique<CZQCommand>(host, events)),
      m_listView(std::make_unique<CZQListView>(host, events)),
      m_listModel(std::make_unique<CZQListModel>(host, events)),
      m_control(std::make_unique<CZQControl>(host, events)),
      m_directory(std::make_unique<CZQDirectory>(host, events)),
      m_textViewer(std::make_unique<CZQTextViewer>(host, events))
{
}

ZQAutomationObjects::~ZQAutomationObjects()
{
    Unregister();
}

bool ZQAutomationObjects::Register(const QDBusConnection& connection)
{
    // Calling Register again first withdraws the earlier exports, so the objects never stay on two
    // connections.
    Unregister();
    const std::vector<std::pair<const char*, QObject*>> objects = {
        {ZQAutomationNames::kCommandPath, m_command.get()},
        {ZQAutomationNames::kListViewPath, m_listView.get()},
        {ZQAutomationNames::kListModelPath, m_listModel.get()},
        {ZQAutomationNames::kControlPath, m_control.get()},
        {ZQAutomationNames::kDirectoryPath, m_directory.get()},
        {ZQAutomationNames::kTextViewerPath, m_textViewer.get()},
    };
    // The connection is stored before the loop so that the Unregister on the failure path can
    // reach it.
    m_connection = connection;
    for (const auto& [path, object] : objects) {
        // ExportAdaptors exposes only the adaptors' interfaces. If, say, the third path fails, the
        // first two are withdrawn and the call returns false with none exported.
        if (!m_connection->registerObject(QString::fromLatin1(path), object, QDBusConnection::ExportAdaptors)) {
            Unregister();
            return false;
        }
        // A path is recorded only after its export succeeds, so a path that failed, and may belong
        // to another object, is never unregistered here.
        m_registered.push_back(path);
    }
    return true;
}

void ZQAutomationObjects::Unregister()
{
    if (!m_connection)
        return;
    // Only what was exported here: a path another object holds stays its own.
    for (const char* path : m_registered)
        m_connection->unregisterObject(QString::fromLatin1(path));
    m_registered.clear();
    // Dropping the connection makes any later Unregister a no-op.
    m_connection.reset();
}
