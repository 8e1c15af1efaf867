#pragma once
// Copies or moves the contents of one folder into another for a command,
// relative to open folders (one path lookup per folder, not per file).
//
// A link is never followed: a copy makes it again as a link with its own
// target text (as `cp -a` does), a move takes the link itself along; a
// link to a folder whose name is taken at the destination is left and
// reported ("ジャンクションまたはシンボリックリンク:" and its path). A
// folder where another volume is mounted is not entered ("マウントポイント
// のため処理しません:" and its path). A pipe, a socket or a device is
// passed over with a line that says what it is. A folder the walk makes
// gets its source's permission bits and times once it is filled. A folder
// that is the copy being made (the destination lying inside the source) is
// passed over. Either question may be null: then an existing file is
// overwritten and an existing folder merged without asking. A step that
// fails asks through the slot (Abort, Retry, Ignore); after Ignore the walk
// goes on with the next entry, and every entry that failed or was refused
// is reported and counted in the slot.
//
// A folder moved to another volume is copied whole first, keeping what
// `mv` keeps (user extended attributes, owner and group where allowed, the
// names one file has within it), and its source is removed only once all
// of it arrived: when anything in it failed, the source stays whole where
// it was, what arrived stays at the destination, and the report names
// both. Entries the user chose to skip stay at the source, with their
// folders.

#include "common/ZQPath.h"
#include "platform/FileApi.h"
#include "platform/TreeApi.h"
#include "platform/WinTypes.h"
#include "workers/ZQNameClashQuestion.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zqoperations::detail {

class ZQEngineSlot;
struct ZQTreeWording;

class ZQTreeCopier {
public:
    ZQTreeCopier(ZQEngineSlot& slot, ZQSameFileQuestion* fileQuestion, ZQSameDirQuestion* dirQuestion, bool move);
    ~ZQTreeCopier();
    ZQTreeCopier(const ZQTreeCopier&) = delete;
    ZQTreeCopier& operator=(const ZQTreeCopier&) = delete;

    /// Called as file data is copied with the bytes this walk has copied so far.
    void SetBytesHook(std::function<void(std::uint64_t)> hook) { m_bytesHook = std::move(hook); }

    /// Copies the contents of `source` into `destination`, making it when
    /// it is missing. ZQFileOperator::kDone when the walk went through
    /// (entries that failed are counted in the slot), kCancelled, or
    /// kFailed: the user aborted (TopError 0), or the source could not be
    /// listed or the destination made (TopError holds the code).
    int Copy(const ZQPath& source, const ZQPath& destination);
    /// Moves the folder `source` to `destination`: one rename when both lie
    /// on one volume and the destination is free, renames entry by entry
    /// into a folder there on the same volume, and to another volume a
    /// whole copy and then the removal of what arrived. Results as Copy.
    int Move(const ZQPath& source, const ZQPath& destination);
    plat::DWORD TopError() const { return m_topError; }

private:
    /// What arrived of a folder a move copies to another volume, so that
    /// only that is removed from the source.
    struct Arrived;

    int Walk(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath, bool* stays,
             Arrived* arrived);
    int Entry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
              const plat::TreeEntry& entry, Arrived* arrived);
    int FolderLinkEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                        const plat::TreeEntry& entry, Arrived* arrived);
    int FolderEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                    const plat::TreeEntry& entry, Arrived* arrived);
    int FileEntry(plat::HANDLE from, const ZQPath& fromPath, plat::HANDLE to, const ZQPath& toPath,
                  const plat::TreeEntry& entry, Arrived* arrived);
    int SameFile(const ZQPath& source, const ZQPath& target);
    int Step(const char* caption, const ZQPath& path, const std::function<bool()>& step);
    int OpenSource(plat::HANDLE from, const ZQPath& path, const std::string& name, plat::HANDLE* opened);
    int AnswerFolderClash(const ZQPath& from, ZQPath& to);
    int AnswerFileClash(const ZQPath& from, ZQPath& to);
    int RenameTarget(ZQPath& to, bool applyToAll, const char* caption);
    bool CopyOver(plat::HANDLE from, const plat::TreeEntry& entry, plat::HANDLE to, const ZQPath& target,
                  bool overwrite, bool asMoved);
    int Failed(const std::string& verb, plat::DWORD error, const ZQPath& path);
    int Left(const std::string& reason, const ZQPath& path);
    int WalkTop(const ZQPath& source, const ZQPath& destination, bool* stays);
    void FinishFolder(plat::HANDLE from, plat::HANDLE to, bool asMoved);
    void RemoveMovedSource(const ZQPath& source);
    bool IsCopyBeingMade(plat::HANDLE folder) const;
    bool AcrossVolumes(const ZQPath& source, const ZQPath& destination) const;
    int MoveAcross(plat::HANDLE from, const ZQPath& source, plat::HANDLE to, const ZQPath& target);
    int MoveTopAcross(const ZQPath& source, const ZQPath& destination);
    bool CanRemoveFrom(plat::HANDLE folder, const ZQPath& path);
    bool RemoveArrived(plat::HANDLE folder, const ZQPath& path, const Arrived& arrived);
    bool RemoveFolder(plat::HANDLE parent, const ZQPath& path, const std::string& name, const Arrived* arrived);
    void NoteLost(plat::DWORD lost);
    plat::CopyProgress Progress();

    ZQEngineSlot& m_slot;
    ZQSameFileQuestion* m_fileQuestion;
    ZQSameDirQuestion* m_dirQuestion;
    const ZQTreeWording& m_wording;
    std::function<void(std::uint64_t)> m_bytesHook;
    std::uint64_t m_bytesDone = 0;
    std::uint64_t m_fileBytes = 0;
    plat::FileIdentity m_topDestination;
    bool m_hasTopDestination = false;
    plat::DWORD m_topError = 0;
    /// The names one file has in a move to another volume.
    plat::HANDLE m_links = plat::INVALID_HANDLE_VALUE;
    /// What the move to another volume under way could not keep.
    plat::DWORD m_lost = 0;
};

}  // namespace zqoperations::detail
