/*
 * Runs the start-up tray on a worker thread. RunAutoexecTray makes the thread for "autoexec.ftr"
 * in the settings folder, adds it to the thread registry when there is one, and starts it. Run
 * reads the tray and hands each entry to the launcher.
 */
#include "app/core/ZQExecFileTray.h"

#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "workers/ZQLaunchProcess.h"
#include "workers/ZQThreadList.h"

ZQExecFileTray::ZQExecFileTray(ZQPath tray, ZQFileTray::Launcher launch)
    : ZQWorkThread("exec file tray"), m_tray(std::move(tray)), m_launch(std::move(launch))
{
}

bool ZQExecFileTray::LaunchProgram(const ZQPath& program, const ZQPath& directory)
{
    // The program's path alone, turned into a host path, is the whole argv.
    return LaunchArgv({plat::ToHost(program)}, directory, nullptr);
}

bool ZQExecFileTray::Run()
{
    // A missing tray is no failure; Run still returns true.
    if (!m_tray.Exists())
        return true;
    ZQFileTray tray;
    tray.SetTrayPath(m_tray);
    // A tray that cannot be read starts nothing.
    if (tray.Read(m_tray))
        tray.ExecuteEntries(m_launch);
    return true;
}

ZQPath GetAutoexecTrayPath()
{
    return ZQPath(ZQOptions::ConfigDir.Get().GetText(), "autoexec.ftr");
}

void RunAutoexecTray()
{
    auto* thread = new ZQExecFileTray(GetAutoexecTrayPath());
    // Without a thread registry the thread is still started, just not registered.
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Add(thread->GetSelfRef());
    thread->Start();
}
