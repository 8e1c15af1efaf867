#pragma once
// The watch of a virtual folder's backing file (an archive or a file tray):
// it watches the folder that holds the file and has the listing refreshed
// only when the file's own last-write time changed, so that work on other
// files beside it costs nothing. Pauses as ZQDirWatchDog does.
//
// The virtual folder's StartWatch makes it, named "VirtualFiles:" + the
// file's path, with SetTarget(file path, list, pane).

#include "filelist/ZQDirWatchDog.h"

#include <string>

class ZQFileWatchDog : public ZQDirWatchDog {
public:
    explicit ZQFileWatchDog(std::string name);

protected:
    bool Run() override;
};
