#pragma once
// The watch of the settings folder (option ConfigDir) and everything below
// it: after a change there, the user-interface thread is asked to reload
// the settings files that other programs or the user may have changed
// (the jump directories and the execution history). It posts at most one
// request per pause of kDelay.
//
// The reload itself belongs to the services object, a higher layer: its
// owner hands it in as a function, which the posted ZQConfigWatchDogVisitor
// runs on the user-interface thread. The services object starts the watch
// after loading the options and replaces it when they are reloaded.

#include "common/ZQUiVisitor.h"
#include "filelist/detail/ZQChangeHandle.h"
#include "filelist/detail/ZQStopEvent.h"
#include "workers/ZQWorkThread.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

/// Asks for the settings files to be reloaded; false when there is nobody
/// to reload them (no services object).
using ZQConfigReload = std::function<bool()>;

class ZQConfigWatchDog : public ZQWorkThread {
public:
    /// Names of files and folders, attributes, size and last write.
    static constexpr plat::DWORD kFilter = 0x1F;
    static constexpr plat::DWORD kDelay = 1200;

    /// Named "cfg watch dog"; `folder` is copied. Without `subtree` the
    /// folders below `folder` are not watched.
    ZQConfigWatchDog(const std::string& folder, ZQConfigReload reload, bool subtree = true);
    ~ZQConfigWatchDog() override;

    /// Arms the watch before the thread starts, so that no change made
    /// once Start has returned is missed; false while it still runs.
    bool Start() override;
    /// Signals the stop event, which also ends a pause at once; true.
    bool RequestStop() override;

protected:
    bool Run() override;

private:
    const std::string m_folder;
    const ZQConfigReload m_reload;
    const bool m_subtree;
    zqfilelist::detail::ZQStopEvent m_stop;
    std::unique_ptr<zqfilelist::detail::ZQChangeHandle> m_change;
};

/// Runs the reload on the user-interface thread.
class ZQConfigWatchDogVisitor : public ZQUiVisitor {
public:
    explicit ZQConfigWatchDogVisitor(ZQConfigReload reload);
    void Visit() override;

private:
    ZQConfigReload m_reload;
};
