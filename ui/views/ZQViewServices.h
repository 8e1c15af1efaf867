#pragma once
// What the file views and the main frame ask of the application services
// object, which stands above the user interface: the jump directories,
// the directory and execution histories, the archiver wrappers, and the
// commands that start other programs from them. The composition root
// installs the application's implementation (ViewServicesHook).
//
// Until one is installed there are no lists (null) and each command says
// in the status bar that it is not built yet. User-interface thread only.

#include "common/ZQHook.h"

class ZQArchiverWrappers;
class ZQHistoryDir;
class ZQHistoryExec;
class ZQJumpDir;

class ZQViewServices {
public:
    virtual ~ZQViewServices() = default;

    /// The services object's lists; null while it does not exist.
    virtual ZQJumpDir* GetJumpDir() = 0;
    virtual ZQHistoryDir* GetHistoryDir() = 0;
    virtual ZQHistoryExec* GetHistoryExec() = 0;
    /// The archiver wrappers made at start-up; null when there are none.
    virtual ZQArchiverWrappers* GetArchiverWrappers() = 0;

    /// "ファイル検索" from `pane`'s folder.
    virtual bool LaunchFileSearch(int pane) = 0;
    /// "実行ヒストリ": the dialog, and the chosen line run. False on Cancel.
    virtual bool ShowExecHistory() = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQViewServicesStandIn : public ZQViewServices {
public:
    ZQJumpDir* GetJumpDir() override;
    ZQHistoryDir* GetHistoryDir() override;
    ZQHistoryExec* GetHistoryExec() override;
    ZQArchiverWrappers* GetArchiverWrappers() override;
    bool LaunchFileSearch(int pane) override;
    bool ShowExecHistory() override;
};

/// The installed services, or the stand-in.
ZQViewServices& ViewServices();

ZQHook<ZQViewServices>& ViewServicesHook();
