#pragma once
// The private folder that an archive's members are extracted into before
// anything works on them ("ZQT…" in the program's private temporary
// folder). Every folder object of one archive shares it (tabs, clones,
// snapshots, the path changer's copy), so it is held by shared pointer.
//
// It knows which members have copies in it: a copy may hold the user's
// changes, so whichever object of the archive comes next uses it as it is
// and never extracts over it, and the object that closes last finds every
// change to put back.
//
// When the last holder lets go, the folder is deleted with everything in
// it, unless it was kept. Deleting thousands of copies takes seconds, and
// the last holder may be the user-interface thread: in the running program
// (DeleteInBackground) a folder with anything in it is deleted by a thread
// of its own. No other folder ever gets its name while that runs, so it
// cannot meet a new extraction.
//
// It also carries the archive's re-pack lock: two folder objects of one
// archive re-pack one after the other, never at once.
//
// Any thread; the path never changes after construction.

#include "common/ZQPath.h"
#include "common/ZQTempDir.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ZQExtractionFolder {
public:
    ZQExtractionFolder();
    /// Deletes the folder unless it was kept: here, or, while folders are
    /// deleted in the background and it is not empty, on the remover's
    /// thread.
    ~ZQExtractionFolder();

    /// On: folders with copies in them are deleted on a thread of their
    /// own from now on. Off: returns once every folder handed to that
    /// thread is deleted and the thread has ended; the last holder deletes
    /// a folder itself from then on. The program turns it on at start-up
    /// and off on its way out; it is off until then (tests).
    static void DeleteInBackground(bool background);
    ZQExtractionFolder(const ZQExtractionFolder&) = delete;
    ZQExtractionFolder& operator=(const ZQExtractionFolder&) = delete;

    /// The folder; empty when it could not be made.
    const ZQPath& GetPath() const { return m_folder->GetPath(); }
    /// Leaves the folder and what it holds on disk when the last holder goes.
    void Keep();
    /// Held for the whole of one re-pack of the archive.
    std::mutex& RepackLock() { return m_repack; }

    /// The members (names as listed: "docs\a.txt"; a folder's name for all
    /// of its members) whose copies lie in the folder.
    std::set<std::string> GetExtracted() const;
    bool IsExtracted(const std::string& member) const;
    void AddExtracted(const std::vector<std::string>& members);
    /// The copy of `member` (a folder: of everything in it) now belongs to
    /// the member `renamed`: the names recorded are changed. The files are
    /// the caller's to move.
    void RenameExtracted(const std::string& member, const std::string& renamed);

    /// Whether the copy of `member` written at `writeTime` was saved
    /// elsewhere already (a change that could not be put back).
    bool IsSavedAlready(const std::string& member, std::uint64_t writeTime) const;
    void NoteSaved(const std::string& member, std::uint64_t writeTime);

private:
    std::unique_ptr<ZQTempDir> m_folder;
    std::atomic<bool> m_kept{false};
    std::mutex m_repack;
    mutable std::mutex m_lock;
    std::set<std::string> m_extracted;
    std::map<std::string, std::uint64_t> m_saved;
};

using ZQExtractionFolderPtr = std::shared_ptr<ZQExtractionFolder>;
