#pragma once
// The private folder that an archive's members are extracted into before
// anything works on them ("ZQT…" in the program's private temporary
// folder). Every folder object of one archive shares it (tabs, clones,
// snapshots, the path changer's copy), so it is held by shared pointer.
//
// It knows which members have copies in it, and for each what the member
// and the copy were when it was taken out: a copy that changed since holds
// the user's change, so whichever object of the archive comes next uses it
// as it is and never extracts over it, and the object that closes last
// finds every change to put back; a copy whose member changed in the
// archive meanwhile is another member's old copy. What the archive holds
// is told by its last listing, as long as the archive file is the same.
//
// When the last holder lets go, the folder is deleted with everything in
// it, unless it was kept. Deleting thousands of copies takes seconds, and
// the last holder may be the user-interface thread: in the running program
// (DeleteInBackground) a folder with anything in it is deleted by a thread
// of its own, which also lets go of what was known of the copies. No other
// folder ever gets its name while that runs, so it cannot meet a new
// extraction.
//
// It also carries the archive's re-pack lock: two folder objects of one
// archive write it one after the other, never at once (a command of one
// pane and the put-back when an editor ended, say).
//
// What it knows of its copies is also written to a record file beside it
// (ZQCopyRecord) whenever the archive folder saves it, so that changes the
// archive never got are found by a later start when this instance ends
// without letting go of the folder (a crash, or copies still held by
// programs it started); the record goes with the folder.
//
// Any thread; the path never changes after construction.

#include "common/ZQPath.h"
#include "common/ZQTempDir.h"
#include "platform/FileApi.h"
#include "platform/FileStamp.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// Enough of a file, or of a member as its archive lists it, to tell that it changed.
struct ZQFileState {
    std::uint64_t writeTime = 0;
    std::uint64_t size = 0;
    bool operator==(const ZQFileState&) const = default;
};

/// The file at `path` as it is now; none when there is no file there.
std::optional<ZQFileState> FileStateOf(const std::string& path);

/// A member as its archive lists it.
struct ZQListedMember {
    ZQFileState state;
    bool directory = false;
    /// How many members of the archive have this name (a name can be held
    /// twice, in an archive joined from two): a command cannot tell them apart.
    int holders = 1;
};

/// An archive's members by name as listed ("docs\a.txt"), folders without
/// their trailing separator.
using ZQMemberListing = std::map<std::string, ZQListedMember>;
/// The same in the archive's order, as a listing gathers them.
using ZQListedMembers = std::vector<std::pair<std::string, ZQListedMember>>;

/// An archive file as it is on disk: while it stays the same, so does what
/// it holds. Its change time moves with every write, so a file written over
/// in place, even to its old length and date, is another archive.
using ZQArchiveStamp = plat::FileStamp;

/// A copy taken out of the archive.
struct ZQTakenOutCopy {
    /// The member as the archive listed it then; none when it could not be listed.
    std::optional<ZQFileState> member;
    /// The copy right after it was taken out (or put back).
    ZQFileState copy;
    /// The archive file it was taken out of (or put back into), as the
    /// archive's path led to it then; none when that was not known. A
    /// change goes back into that file only, as it was then.
    std::optional<ZQArchiveStamp> archive;
};

/// What a folder knows of its copies and of the archive (defined with it).
struct ZQExtractionRecords;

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
    /// Leaves the folder and what it holds on disk when the last holder
    /// goes, with its record (saved once more then) for a later start.
    void Keep();
    /// The programs (process keys) that hold copies from now on, or no
    /// longer, as the record names them: a later start leaves the folder
    /// alone until they have ended. Saved at once.
    void AddUsers(const std::vector<std::string>& programs);
    void RemoveUsers(const std::vector<std::string>& programs);
    /// The archive the copies come from, as the user opened it and as the
    /// file a change is written into, for the record.
    void Describe(const std::string& shown, const std::string& file);
    /// Writes the record when anything in it changed since it was last
    /// written (the record file is removed when nothing is left to say);
    /// false when it could not be written.
    bool SaveRecord();
    /// Around each write of the archive file by this process (nested
    /// writes count): a later start finds the half-written file of a writer
    /// that died. Saved at once.
    void SetWriting(bool writing);
    /// Held for the whole of one write of the archive (a re-pack, an add,
    /// a delete, a rename).
    std::mutex& RepackLock() { return m_repack; }

    /// The file members (names as listed: "docs\a.txt") whose copies lie
    /// in the folder, with what they were when taken out.
    std::map<std::string, ZQTakenOutCopy> GetCopies() const;
    /// `member`'s copy is `copy` from now on.
    void NoteCopy(const std::string& member, const ZQTakenOutCopy& copy);
    /// The program wrote the archive itself, which makes it a new file
    /// `to`, listed as `members`: the copies whose members it still holds
    /// as they were count as taken out of `to` from now on.
    void CarryCopies(const ZQMemberListing& members, const ZQArchiveStamp& to);
    /// This program renamed the archive file `from` (or a folder on its
    /// way), which only moved its change time, to `to`: the copies taken
    /// out of `from` count as taken out of `to`.
    void FollowRename(const ZQArchiveStamp& from, const ZQArchiveStamp& to);
    /// Where the record of the program's own renames stood when the first
    /// of the copies there now was taken out (plat::GetOwnRenameMark):
    /// renames made since may have moved the archive.
    std::uint64_t GetRenameMark() const;
    /// `member` has no copy from now on. The file is the caller's to delete.
    void ForgetCopy(const std::string& member);
    /// The copy of `member` (a folder: of everything in it) now belongs to
    /// the member `renamed`: the names recorded are changed. The files are
    /// the caller's to move.
    void RenameExtracted(const std::string& member, const std::string& renamed);

    /// Whether the copy of `member` written at `writeTime` was saved
    /// elsewhere already (a change that could not be put back).
    bool IsSavedAlready(const std::string& member, std::uint64_t writeTime) const;
    void NoteSaved(const std::string& member, std::uint64_t writeTime);

    /// The listing last kept of the archive, when the archive is `stamp`
    /// still; null otherwise.
    std::shared_ptr<const ZQMemberListing> GetListing(const ZQArchiveStamp& stamp);
    /// `members` are what the archive held while it was `stamp`. Ordered
    /// by name only when first asked for: a folder's own listing keeps
    /// them on the way, and most folders never ask.
    void KeepListing(const ZQArchiveStamp& stamp, ZQListedMembers members);

private:
    std::unique_ptr<ZQTempDir> m_folder;
    std::atomic<bool> m_kept{false};
    std::mutex m_repack;
    mutable std::mutex m_lock;
    std::unique_ptr<ZQExtractionRecords> m_records;
};

using ZQExtractionFolderPtr = std::shared_ptr<ZQExtractionFolder>;
