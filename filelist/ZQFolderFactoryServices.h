#pragma once
// What the folder factory needs of the application services object and of
// the pieces it owns: the directory history, the command slots and the
// add-in notifier. They live in higher layers; the application installs
// its implementation with SetFolderFactoryServices. Without one the
// factory behaves as the program does before the services object exists:
// tabs get no history, tab moves are refused and nobody is notified.
//
// Members run on the user-interface thread, except AnyCommandBusy, which
// the path changer asks from its own thread.

#include "filelist/ZQHistoryDir.h"

#include <memory>
#include <string>
#include <vector>

class ZQFileOperator;

class ZQFolderFactoryServices {
public:
    virtual ~ZQFolderFactoryServices() = default;

    /// The directory history, which the factory keeps in step with the tabs.
    virtual ZQHistoryDir& GetHistoryDir() = 0;

    /// True while a command slot runs a command. Any thread.
    virtual bool AnyCommandBusy() = 0;
    /// For each busy command slot, a copy (taken under the slot's lock) of
    /// the folder object its command works on: the source snapshot of a
    /// command in source mode, the destination in destination mode.
    virtual std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() = 0;

    /// Tells the add-ins that `pane` now shows `path`; false when they were
    /// not told (suppressed, or nobody listens).
    virtual bool NotifyDirectoryChanged(int pane, const std::string& path) = 0;
    /// Holds back (end false) or lets through again (end true) the
    /// directory notifications while a pane is rebuilt; calls nest.
    virtual void SuppressDirectoryNotify(bool end) = 0;
};

/// The installed services; null when there are none.
ZQFolderFactoryServices* FolderFactoryServices();

/// Installs `services` (null: none) and returns what was installed before.
/// The caller keeps ownership. User-interface thread; replace them only
/// while no path changer runs, since a changer keeps what it started with.
ZQFolderFactoryServices* SetFolderFactoryServices(ZQFolderFactoryServices* services);
