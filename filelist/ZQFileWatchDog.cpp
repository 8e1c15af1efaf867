#include "filelist/ZQFileWatchDog.h"

#include "common/ZQFileTime.h"
#include "common/ZQPath.h"
#include "filelist/detail/ZQChangeHandle.h"

#include <utility>

ZQFileWatchDog::ZQFileWatchDog(std::string name) : ZQDirWatchDog(std::move(name)) {}

bool ZQFileWatchDog::Run()
{
    ZQFileTime recorded = GetFileLastWriteTime(GetPath());
    const zqfilelist::detail::ZQChangeHandle change(ZQPath(GetPath()).GetParent().GetText(), false, kFilter);
    if (!change.IsArmed())
        return false;
    plat::DWORD delay = kFirstDelay;
    plat::DWORD last = 0;
    while (WaitForChange(change.Get())) {
        const ZQFileTime written = GetFileLastWriteTime(GetPath());
        if (written != recorded) {
            PostRefresh();
            if (!Pause(delay, last))
                break;
            recorded = written;
        }
        if (!change.Rearm())
            break;
    }
    return true;
}
