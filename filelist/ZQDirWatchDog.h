#pragma once
// The folder watch of a listing: a background thread that watches the
// listing's folder and has the user-interface thread update the listing
// when it changes.
//
// For now it only runs until it is asked to stop: the change notification
// and the update visitor it posts are not built yet. The list's start,
// stop and running checks already drive it as they will drive the real one.

#include "operations/ZQWorkThread.h"

#include <string>

class ZQFileList;

class ZQDirWatchDog : public ZQWorkThread {
public:
    explicit ZQDirWatchDog(std::string name);

    /// What to watch: a private copy of the folder path, the list the
    /// updates are addressed to (never touched from this thread) and its pane.
    void SetTarget(std::string folder, const ZQFileList* list, int pane);

protected:
    bool Run() override;

private:
    std::string m_folder;
    const ZQFileList* m_list = nullptr;
    int m_pane = 0;
};
