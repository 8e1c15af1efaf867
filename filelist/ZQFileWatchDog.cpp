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
        ZQFileTime written = GetFileLastWriteTime(GetPath());
        if (written != recorded && !ZQPath(GetPath()).Exists()) {
            // A program that saves by renaming the old file away and
            // writing a new one leaves no file for a moment: the refresh
            // waits a pause for the new one, so that the folder follows it
            // instead of being left because its file is gone.
            if (!Pause(delay, last))
                break;
            written = GetFileLastWriteTime(GetPath());
        }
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
