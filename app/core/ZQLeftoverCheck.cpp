/*
 * Runs the leftover-copies look on a worker thread and shows its message only when
 * ZQLeftoverCopies returns text for what it found.
 */
#include "app/core/ZQLeftoverCheck.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/virtual/ZQLeftoverCopies.h"
#include "workers/ZQThreadList.h"

ZQLeftoverCheck::ZQLeftoverCheck() : ZQWorkThread("leftover copies") {}

bool ZQLeftoverCheck::Run()
{
    const std::string text = ZQLeftoverCopies::Message(ZQLeftoverCopies::LookAtAll());
    // Empty text means nothing to report, so no box is shown.
    if (!text.empty())
        ThreadMessageBox(text, ZQLeftoverCopies::kCaption, MB_OK | MB_ICONWARNING);
    return true;
}

void StartLeftoverCheck()
{
    auto* thread = new ZQLeftoverCheck;
    if (ZQThreadList* threads = ZQThreadList::Get())
        threads->Add(thread->GetSelfRef());
    thread->Start();
}
