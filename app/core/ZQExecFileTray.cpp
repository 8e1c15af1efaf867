#include "app/core/ZQExecFileTray.h"

#include "options/ZQOptions.h"
#include "common/ZQUiService.h"
#include "workers/ZQThreadList.h"

bool ZQExecFileTray::Run()
{
    if (!m_tray.Exists())
        return true;
    // File trays cannot be read yet; the user is told why nothing starts.
    ZQUi().SetStatusText("ファイルトレイは未実装のため、" + m_tray.GetFileName() + " の項目は実行されません");
    return true;
}

ZQPath GetAutoexecTrayPath()
{
    return ZQPath(ZQOptions::ConfigDir.Get().GetText(), "autoexec.ftr");
}

void RunAutoexecTray()
{
    auto* thread = new ZQExecFileTray(GetAutoexecTrayPath());
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Add(thread->GetSelfRef());
    thread->Start();
}
