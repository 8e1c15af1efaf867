#pragma once
// The worker thread that runs the start-up file tray: every executable
// entry of the tray is started in its own folder. A missing tray does
// nothing.

#include "common/ZQPath.h"
#include "workers/ZQWorkThread.h"

class ZQExecFileTray : public ZQWorkThread {
public:
    explicit ZQExecFileTray(ZQPath tray) : ZQWorkThread("exec file tray"), m_tray(std::move(tray)) {}

    const ZQPath& GetTray() const { return m_tray; }

protected:
    /// True whatever the tray held.
    bool Run() override;

private:
    ZQPath m_tray;
};

/// The start-up tray: the settings directory's "autoexec.ftr".
ZQPath GetAutoexecTrayPath();

/// Starts a registered ZQExecFileTray on the start-up tray.
void RunAutoexecTray();
