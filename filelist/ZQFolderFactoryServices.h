#pragma once
// What the folder factory needs of the application services object and of
// the pieces it owns: the directory history, the command slots and the
// add-in notifier. They live in higher layers, whose implementation the
// composition root installs (FolderFactoryServicesHook). Until then the
// factory behaves as the program does before the services object exists:
// tabs get no history (GetHistoryDir answers null), tab moves are refused
// and nobody is notified.
//
// Members run on the user-interface thread, except AnyCommandBusy, which
// the path changer asks from its own thread.

#include "common/ZQHook.h"

#include <memory>
#include <string>
#include <vector>

class ZQFileOperator;
class ZQHistoryDir;

class ZQFolderFactoryServices {
public:
    virtual ~ZQFolderFactoryServices() = default;

    /// The directory history, which the factory keeps in step with the
    /// tabs; null while there is none.
    virtual ZQHistoryDir* GetHistoryDir() = 0;

    /// True while a command slot runs a command. Any thread.
    virtual bool AnyCommandBusy() = 0;
    /// For each busy command slot, a copy (taken under the slot's lock) of
    /// the folder object its command works on: the source snapshot of a
    /// command in source mode, the destination in destination mode.
    virtual std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() = 0;

    // The add-in notifier's part. Until it is built nobody listens: no
    // add-in is told, and there is nothing to hold back.

    /// Tells the add-ins that `pane` now shows `path`; false when they were
    /// not told (suppressed, or nobody listens).
    virtual bool NotifyDirectoryChanged(int pane, const std::string& path);
    /// Holds back (end false) or lets through again (end true) the
    /// directory notifications while a pane is rebuilt; calls nest.
    virtual void SuppressDirectoryNotify(bool end);
};

/// The installed services, or the stand-in that answers as the program
/// does before the services object exists.
ZQFolderFactoryServices& FolderFactoryServices();

ZQHook<ZQFolderFactoryServices>& FolderFactoryServicesHook();
