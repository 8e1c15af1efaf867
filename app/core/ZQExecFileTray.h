#pragma once
// The worker thread that runs the start-up file tray: every executable
// entry of the tray is started with no arguments in its own folder, as a
// program of its own (never through a shell). A missing tray does nothing.

#include "common/ZQPath.h"
#include "filelist/virtual/ZQFileTray.h"
#include "workers/ZQWorkThread.h"

class ZQExecFileTray : public ZQWorkThread {
public:
    /// Programs are started by `launch`; by default as a process of their own.
    explicit ZQExecFileTray(ZQPath tray, ZQFileTray::Launcher launch = LaunchProgram);

    const ZQPath& GetTray() const { return m_tray; }

    /// Starts `program` alone as its argv, in `directory`.
    static bool LaunchProgram(const ZQPath& program, const ZQPath& directory);

protected:
    /// True whatever the tray held.
    bool Run() override;

private:
    ZQPath m_tray;
    ZQFileTray::Launcher m_launch;
};

/// The start-up tray: the settings directory's "autoexec.ftr".
ZQPath GetAutoexecTrayPath();

/// Starts a registered ZQExecFileTray on the start-up tray.
void RunAutoexecTray();
