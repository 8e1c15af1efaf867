#pragma once
// The base of the archive folders (LZH, ZIP, TAR, CAB): an archive's
// members shown like a directory. The listing is flat: every member keeps
// its path inside the archive as its name ("docs\a.txt"), and each
// member's folder is listed once as a directory entry of its own (a
// folder member, an empty one too, by its own entry).
//
// Nothing works on members directly: an operation first extracts its
// targets into the archive's extraction folder (ZQExtractionFolder, shared
// by every folder object of the archive and the folder's real path) and
// then runs the ordinary operation on the copies. Members extracted this
// way are remembered there with what they were when taken out; a kind
// that can be updated (LZH) puts back the copies the user changed since
// when the folder object closes, through every archive it lies in, and a
// change that cannot go back is copied to a lasting folder the user is
// told of. A copy whose member changed in the archive meanwhile (a file
// copied onto it, the archive changed on disk) is never put back over it:
// unchanged, it is dropped and taken out again when next needed; changed
// too, it is kept aside like a change that cannot go back. A change goes
// back only into the archive file it was taken out of: when this program
// renamed that file (or a folder on its way), the change follows it; when
// the file has gone or another one stands in its place, the change is kept
// aside; an archive file written over in place since (another archive
// copied onto it) counts as another one. A name several members hold is
// never taken out into the extraction folder, since which member its copy
// would be cannot be told.
//
// A program started on copies (an editor) holds them until it ends
// (ZQCopyUsers): leaving the archive leaves them to it, and its changes go
// back once it has ended, or are kept and told. What is known of the
// copies is recorded beside the extraction folder, so that a start after
// this instance died, or ended while such a program still ran, keeps the
// changes the archive never got (ZQLeftoverCopies). That life of the
// copies is written in ZQArchiveFilesCopies.cpp.
//
// The libraries are reached through a private clone of the kind's wrapper,
// taken by Open and let go of by Close, so that no two folder objects
// share one library instance. A member whose name would lead out of the
// extraction folder (absolute, a drive, "..") is never listed.
//
// A kind gives its library, extraction options, listing mode, capability
// mask and command runner; LZH adds editing (ZQLZH_Files).

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "filelist/virtual/ZQExtractionFolder.h"
#include "filelist/virtual/ZQVirtualFiles.h"
#include "platform/ProcessApi.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZQArchiveFiles : public ZQVirtualFiles {
public:
    /// What became of a copy's member, when the copy can no longer go back:
    /// it changed, its name is held by several members, or the archive file
    /// is another one (moved, deleted or replaced).
    enum class Stale { kNo, kMember, kShared, kArchive };

    /// A new extraction folder; not modified.
    ZQArchiveFiles();
    /// Lets go of the private archiver without re-packing.
    ~ZQArchiveFiles() override;

    const ZQPath& GetArchivePath() const { return GetBackingPath(); }
    void SetArchivePath(const ZQPath& path) { SetBackingPath(path); }
    const ZQExtractionFolderPtr& GetExtractionFolder() const { return m_folder; }
    /// Uses `folder` (another object's of the same archive) from now on.
    void ShareExtractionFolder(const ZQExtractionFolderPtr& folder) { m_folder = folder; }
    /// Whether this object holds a private archiver now.
    bool HasArchiver() const { return m_archiver != nullptr; }
    /// Members the last read left out because their names lead outside
    /// the folder they would be extracted into.
    int GetRefusedCount() const { return m_refused; }
    /// Why the last listing failed, in the library's words ("…\a.lzh ...
    /// 書庫の途中が壊れています"): the library tells only when it runs a
    /// command, so it is asked to take out a member no archive has, which
    /// reads the archive as far as it can and writes nothing. Empty when
    /// the listing did not fail in the library, or it said nothing.
    std::string ExplainListFailure();

    /// Extracts the targets into `destination` (empty: the extraction
    /// folder, over any copies there) with `options` after the kind's own.
    /// Marks the folder modified either way; kDone (copies taken out are
    /// remembered) or kFailed.
    int ExtractItems(const ZQPath& destination, const std::string& options);
    /// kFailed; LZH adds the source's targets to the archive.
    virtual int AddFilesFrom(ZQFileOperator& source);
    /// Puts back the changed extracted members; false when that failed.
    /// Nothing to do (true) for kinds that cannot be updated.
    virtual bool UpdateArchive();

    // Overrides of ZQFileList.

    /// Clones the kind's wrapper; false when one is held already or none
    /// can be had.
    bool Open() override;
    /// Puts back what was changed (UpdateArchive; an archive opened from
    /// inside another one goes back into that one, and so on outwards),
    /// then lets go of the private archiver; true. Where a level cannot
    /// take the change, its changed copies are copied below the user's
    /// documents and the user is told where (failing that, the extraction
    /// folder is kept and named).
    bool Close() override;
    /// The base copy with the extraction folder shared and the members
    /// extracted into it, whose copies may hold the user's changes.
    void CopyFrom(const ZQFileList& other) override;
    /// False when the archive is gone; else reads, sorts and takes the
    /// drive information and colours.
    bool Reread() override;
    /// False when the archive is gone; else the base merge, keeping the
    /// extraction folder.
    bool Update() override;
    /// Lists the archive (the argument is not used).
    bool Read(const ZQPath& path) override;
    /// While listing, a folder member is listed once, by its own entry (an
    /// empty folder too), and a member's folder not listed yet is listed
    /// before it. Outside a listing the item is added as it is.
    bool AddItem(std::unique_ptr<ZQFileItem> item) override;
    /// The extraction folder.
    ZQPath GetRealPath() const override;
    /// Sorts without pulling directories to the front (the listing is
    /// flat; a folder's entry stays beside its members by name).
    bool SortItems(const ZQSortOption& option, bool automatic) override;
    /// Lists the members matching the pattern's file name ("..", added
    /// first into an empty list, is not one of them). False when the
    /// archive is gone, no archiver is held or it cannot be opened.
    bool EnumeratePattern(const ZQPath& pattern, bool takeDirectories, bool takeFiles, bool skipListed) override;

    // Overrides of ZQFileOperator.

    /// The targets, those inside a target folder left out (the folder
    /// brings them), as they are listed (no folder entry is made up for
    /// them), sharing the extraction folder and what was extracted into it.
    std::unique_ptr<ZQFileOperator> SnapshotTargets() const override;
    /// Extracts the targets into the destination's real path (copying
    /// out; moving out leaves the members where they are). Copies the user
    /// changed are copied as they are now. What could not be taken out is
    /// named, the rest copied all the same, and the command fails.
    int CopyTargets(const ZQFileOperator& destination) override;
    int MoveTargets(const ZQFileOperator& destination) override;
    /// kFailed without a source target; else AddFilesFrom, then modified.
    int CopyInto(ZQFileOperator& source) override;
    /// kFailed: what an archive folder cannot do.
    int DeleteTargets() override;
    int RecycleTargets() override;
    int ChangeTimestamps() override;
    int ChangeAttributes() override;
    int RenameTargets() override;
    int MakeSelfExtracting(const ZQPath& destination) override;
    int MakeDirectory(const ZQPath& path) override;
    int WriteSortOrder() override;
    int CreateShortcutsTo(const ZQPath& destination) override;
    /// The targets extracted, then the ordinary command on the copies:
    /// kFailed when the extraction failed, else the command's answer. An
    /// empty destination for ExtractTargets extracts into the extraction
    /// folder only (what a copy into another archive needs first).
    int CompressTargets(const ZQArchiveRequest& request) override;
    int IshConvertTargets(const ZQPath& destination) override;
    int ExtractTargets(const ZQPath& destination, bool folderPerArchive, bool overwrite) override;
    /// kFailed: files dropped or pasted onto the folder never enter the
    /// archive this way (LZH takes them in).
    int DropFiles(const std::vector<std::string>& paths, plat::DWORD effect) override;
    int PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect) override;
    /// The targets extracted first; kFailed when that failed.
    int DragTargets(plat::DWORD effects) override;
    int CopyToClipboard(bool cut) override;
    /// The archive file's properties, or the extracted cursor item's.
    bool ShowProperties(bool folderItself) override;
    /// The targets extracted first; false when that failed. A program
    /// started on the copies holds them (ZQCopyUsers): leaving the archive
    /// leaves them to it, and its changes go back once it has ended.
    bool ViewTargets() override;
    bool EditTargets() override;
    int ViewWithTextViewer() override;
    bool EditWithTextEditor(const std::string& program) override;
    /// The targets extracted (whatever came of it), then the command, whose
    /// programs hold the copies as above.
    bool RunCommand(const std::string& program, const std::string& arguments, const std::string& directory) override;
    /// Extracts the targets; true when that worked.
    bool PrepareTargets() override;
    /// false: members are not run from an archive.
    bool ExecuteTargets() override;
    bool OpenWithOtherApplication() override;
    /// Listed items other than ".." are extracted before their menu shows.
    int ShowItemMenu(void* owner, int index, int x, int y) override;
    /// The archive line renderer.
    std::unique_ptr<ZQRender> NewRenderer() const override;

protected:
    /// What a kind tells the base.
    virtual ZQArchiverAccess::Library GetLibrary() const = 0;
    /// The extraction command's switches, ending in a blank ("-x -o ").
    virtual std::string GetExtractOptions() const = 0;
    /// The mode OpenArchive is given.
    virtual std::uint32_t GetListMode() const = 0;
    /// What separates the levels of a name in the kind's list files.
    virtual char GetListSeparator() const { return '/'; }
    /// Runs the kind's command: `line` (the command and its switches,
    /// ending in a blank), the archive, `destination` (empty: none) and
    /// `names` (members as listed; "dir\*.*" for a folder's members) in a
    /// list file. False when there was no name, no list file or the
    /// command failed; the library's output is in the report.
    virtual bool RunCommandLine(const std::string& line, const ZQPath& destination,
                                const std::vector<std::string>& names);

    /// The private archiver; null while closed.
    ZQArchiver* GetArchiver() const { return m_archiver.get(); }
    /// Opens when no archiver is held (clones and snapshots are handed
    /// over closed); false when none can be had.
    bool EnsureArchiver();
    /// Waits while the library runs, runs `line` and puts the output into
    /// the command's report; the library's answer. Virtual so that a kind
    /// can run the call with its own callbacks.
    virtual int RunLibrary(const std::string& line);
    /// The output of the last call into the command's report.
    void ReportOutput();
    /// Sets the state of the command slot that holds this object (none for
    /// a live folder).
    void SetCommandState(int state) const;
    /// `names` written to a new list file, each level separated by
    /// `separator`, and `line` run with `arguments`, "@" and the file's
    /// path, and `trailing`; false when the list file could not be written
    /// or the command failed.
    bool RunWithList(const std::string& line, const std::string& arguments, const std::vector<std::string>& names,
                     char separator, const std::string& trailing = "");
    /// The names of the target members, those inside a target folder left
    /// out (the folder brings them).
    std::vector<std::string> TargetMembers() const;
    /// `members` as a command line names them: a folder as "dir\*.*".
    std::vector<std::string> CommandNames(const std::vector<std::string>& members) const;
    /// The running command is to give `member` (a folder: with what is in
    /// it) the name `renamed` (both as the library and the user spell
    /// them). Once the command has run, the copy extracted before, which
    /// may hold the user's changes, takes the new name too, so that it
    /// goes back under it; only what the archive then shows renamed is carried.
    void NoteRename(const std::string& member, const std::string& renamed);
    /// The members whose copies changed since they were taken out (or last
    /// put back) while the members did not: the user's changes. Without a
    /// listing of the archive, every changed copy.
    std::vector<std::string> ChangedMembers();
    /// When the archive file the copies were taken out of is no longer at
    /// the archive's path because this program renamed it (or a folder on
    /// its way), the path follows it. Nothing else is followed.
    void FollowOwnRename();
    /// After this object wrote the archive (which makes it a new file): the
    /// copies whose members it still holds as they were belong to it.
    void NoteOwnWrite();
    /// Extracts `names` into `destination`; the answer of ExtractItems.
    /// Copies taken out into the extraction folder are noted with their
    /// members as `members` lists them (null: the archive could not be listed).
    int Extract(const ZQPath& destination, const std::vector<std::string>& names, const std::string& options,
                const ZQMemberListing* members);
    /// Appends `text` to the report of the command holding this object.
    void Report(const std::string& text) const;
    /// The archive's members as it lists them now (the listing kept while
    /// the archive file stays the same); null when it cannot be read to
    /// its end.
    std::shared_ptr<const ZQMemberListing> ListMembers();
    /// The file members among `within` (a folder: in it) whose names several
    /// members hold, with how many.
    static std::vector<std::pair<std::string, int>> SharedNames(const ZQMemberListing& members,
                                                                const std::vector<std::string>& within);
    /// The copies of the members `names` (added or replaced from the
    /// extraction folder; a folder: what is in it) are what the archive
    /// holds now.
    void NotePutBack(const std::vector<std::string>& names);
    /// Forgets, deleting them, the copies of `names` (a folder: of what is
    /// in it) whose members the archive no longer holds: a member the user
    /// deleted takes its copy with it.
    void DropCopiesOfDeleted(const std::vector<std::string>& names);
    /// `path` wrapped in double quotes when it needs them.
    static std::string Quoted(const std::string& path);
    /// `folder` ending in a separator, as command lines name folders.
    static std::string FolderArgument(const ZQPath& folder);
    /// While one lives, this process writes the archive file, and the
    /// extraction folder's record says so: a start after a crash then
    /// removes the half-written file from beside the archive.
    class WritingArchive {
    public:
        explicit WritingArchive(ZQArchiveFiles& archive);
        ~WritingArchive();
        WritingArchive(const WritingArchive&) = delete;
        WritingArchive& operator=(const WritingArchive&) = delete;

    private:
        ZQExtractionFolderPtr m_folder;
    };
    /// A new, closed object of the kind copying this one (Clone's body).
    template <class Kind>
    std::unique_ptr<ZQFileList> CloneAs() const
    {
        auto copy = std::make_unique<Kind>();
        copy->CopyFrom(*this);
        return copy;
    }

private:
    using Listing = ZQMemberListing;

    /// Uses `other`'s extraction folder and knows what it extracted there,
    /// so that no copy the user may have changed is extracted over.
    void ShareExtractedCopies(const ZQArchiveFiles& other);
    /// kDone when every target has a copy in the extraction folder: those
    /// taken out before keep theirs (it may hold the user's changes), once
    /// settled against the archive as it is now (SettleCopies).
    int ExtractTargetsHere();
    /// Whether the target `name` has its copy: a file, a copy noted in
    /// `copies`; a folder, copies of every file the listing `members` shows
    /// in it (none without a listing).
    bool HasCopy(const std::string& name, const std::map<std::string, ZQTakenOutCopy>& copies,
                 const Listing* members) const;
    /// Moves the `copies` of the members inside the folders among `names`
    /// to free names beside them; the (member, new name) pairs.
    std::vector<std::pair<std::string, std::string>> SetAsideInside(
        const std::vector<std::string>& names, const std::map<std::string, ZQTakenOutCopy>& copies);
    /// ExtractTargetsHere for a member about to be viewed or edited; when
    /// that fails outside a command, the user is shown why.
    bool ExtractToOpen();
    /// The command slot to state 3, then the extraction into `destination`.
    int ExtractForCommand(const ZQPath& destination);
    /// UpdateArchive of this level and of each archive around it, outwards;
    /// the first level that fails keeps its changes.
    void WriteBack();
    /// Copies the changed copies no other object kept yet to a new folder
    /// below the documents and tells the user that the changes could not
    /// be put back and where they are.
    void KeepUnwrittenChanges();
    /// Whether the archive's volume lacks the room a rewrite taking the
    /// copies `changed` needs.
    bool IsOutOfRoom(const std::vector<std::string>& changed) const;
    /// Under the re-pack lock: copies the copies of `names` that were not
    /// kept yet to a new folder below the documents. Where they are: that
    /// folder, the extraction folder (kept from now on) when it could not
    /// be made, or empty when there was nothing new to keep.
    std::string KeepCopies(const std::vector<std::string>& names);
    /// The archive as the user opened it, for what the user is told: an
    /// archive inside another one by its path through the outer one
    /// ("W:\left\outer.lzh\inner.lzh"), never its copy's.
    std::string ShownPath() const;
    /// Writes what is known of the copies to the extraction folder's
    /// record, for a start after this instance ended without letting go.
    void SaveCopyRecord();
    /// Runs `launch`; the programs it started hold the targets' copies.
    /// Its answer.
    int HoldingPrograms(const std::function<int()>& launch);
    /// A folder object of this archive, opened, holding its extraction
    /// folder (and a keeper of each archive around it), which puts back the
    /// changes when closed: what the programs given copies leave them to.
    std::unique_ptr<ZQArchiveFiles> NewKeeper() const;
    /// The programs started on the copies of `members` hold them: they go
    /// back when the last of these has ended (ZQCopyUsers).
    void HandToPrograms(std::vector<plat::PROCESS_INFORMATION> programs, const std::vector<std::string>& members);
    /// Moves the copies of the members renamed by the last command (NoteRename).
    void CarryRenamedCopies();
    /// Notes the copies now in the extraction folder of `names` (a folder:
    /// of the files `members` shows in it; nothing without a listing) as
    /// taken out of the members as `members` lists them.
    void NoteTakenOut(const std::vector<std::string>& names, const Listing* members);
    /// What became of the member of `copy`, named `name`, by the listing
    /// `members` of the archive file last listed: kNo when it is as it was
    /// (or that was not known).
    Stale Staleness(const ZQTakenOutCopy& copy, const Listing& members, const std::string& name) const;
    /// Names those in the report, and for the box that says why nothing opened.
    void TellShared(const std::vector<std::pair<std::string, int>>& shared);
    /// After an extraction that did not take out everything: unmarks the
    /// targets that did not come out and names them (and the members of a
    /// folder that did not); whether any target is left to copy.
    bool KeepTargetsThatCameOut();
    /// Settles the copies of the members `within` (a folder: of what is in
    /// it; all copies when empty) against the archive as `members` lists it
    /// now. A copy whose member changed since it was taken out is another
    /// member's: unchanged itself, it is dropped (taken out again when next
    /// needed); changed too, the change is kept as one that cannot go back,
    /// the user told where, and then dropped.
    void SettleCopies(const Listing& members, const std::vector<std::string>& within);
    /// SettleCopies of every copy, when the archive can be listed.
    void SettleAllCopies();
    /// Deletes the copy of `member` and forgets it.
    void DropCopy(const std::string& member);
    /// Whether `name` is listed here as a folder entry.
    bool IsFolderEntry(const std::string& name) const;

    std::unique_ptr<ZQArchiver> m_archiver;
    ZQExtractionFolderPtr m_folder;
    /// (member, new name) of the running rename command.
    std::vector<std::pair<std::string, std::string>> m_renames;
    int m_refused = 0;
    /// The library could not open the archive or list all of it.
    bool m_listFailed = false;
    /// While a listed member is added: AddItem then leaves directory
    /// members out and lists each member's folder once.
    bool m_listing = false;
    /// What the library said in the last call.
    std::string m_lastOutput;
    /// The archive file the last listing (ListMembers) was of.
    std::optional<ZQArchiveStamp> m_listedFile;
};
