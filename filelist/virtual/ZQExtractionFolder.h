#pragma once
// The private folder that an archive's members are extracted into before
// anything works on them ("ZQT…" in the program's private temporary
// folder). Every folder object of one archive shares it (tabs, clones,
// snapshots, the path changer's copy), so it is held by shared pointer and
// deleted with everything in it when the last holder lets go, unless it
// was kept because it holds edits that could not be put back.
//
// It also carries the archive's re-pack lock: two folder objects of one
// archive re-pack one after the other, never at once.
//
// Any thread; the path never changes after construction.

#include "common/ZQPath.h"
#include "common/ZQTempDir.h"

#include <memory>
#include <mutex>

class ZQExtractionFolder {
public:
    /// The folder; empty when it could not be made.
    const ZQPath& GetPath() const { return m_folder.GetPath(); }
    /// Leaves the folder and what it holds on disk when the last holder goes.
    void Keep() { m_folder.Keep(); }
    /// Held for the whole of one re-pack of the archive.
    std::mutex& RepackLock() { return m_repack; }

private:
    ZQTempDir m_folder;
    std::mutex m_repack;
};

using ZQExtractionFolderPtr = std::shared_ptr<ZQExtractionFolder>;
