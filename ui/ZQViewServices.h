#pragma once
// What the file views and the main frame ask of the application services
// object, which stands above the user interface: the jump directories,
// the directory and execution histories, the archiver wrappers, and the
// commands that start other programs from them. The application installs its implementation
// (SetViewServices).
//
// Until one is installed there are no lists (null) and each command says
// in the status bar that it is not built yet. User-interface thread only.

class ZQArchiverWrappers;
class ZQHistoryDir;
class ZQHistoryExec;
class ZQJumpDir;

class ZQViewServices {
public:
    virtual ~ZQViewServices() = default;

    /// The services object's lists; null while it does not exist.
    virtual ZQJumpDir* GetJumpDir();
    virtual ZQHistoryDir* GetHistoryDir();
    virtual ZQHistoryExec* GetHistoryExec();
    /// The archiver wrappers made at start-up; null when there are none.
    virtual ZQArchiverWrappers* GetArchiverWrappers();

    /// "ファイル検索" from `pane`'s folder.
    virtual bool LaunchFileSearch(int pane);
    /// "実行ヒストリ": the dialog, and the chosen line run. False on Cancel.
    virtual bool ShowExecHistory();
};

/// The installed services, or the defaults.
ZQViewServices& ViewServices();

/// Installs `services` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership.
ZQViewServices* SetViewServices(ZQViewServices* services);
