#pragma once
// The base of every folder kind: what the command starters, the command
// threads, the file view and automation do to a folder without knowing its
// kind. It takes snapshots of an operation's targets, tells what the kind
// allows (the capability mask), checks and sets the lock marks of running
// commands, asks before deleting, and dispatches every operation: the
// copy, move, delete and other bodies run on command threads through
// ZQFileOperatorBodies; viewing, editing, executing, menus, the clipboard
// and dragging run on the user-interface thread through
// ZQFileOperatorServices. Both are installed by the layers that build
// them; until then their defaults answer 7 (or false) and say in the
// status bar what is not built yet.
//
// Operation results: kDone 4, kCancelled 5, kSkipped 6, kFailed 7 (failed
// or not possible).
//
// A live folder object belongs to the user-interface thread; a snapshot
// belongs to the command slot that took it over (SetCommandThread), and
// the bodies reach that slot through it. Every path argument is in program
// grammar.

#include "common/ZQPath.h"
#include "filelist/ZQFileList.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ZQCommandSlot;
class ZQCommandThread;
class ZQRender;
struct ZQExtensionPrograms;

/// What an archive is made from: the archive-creation dialog's choices.
struct ZQArchiveRequest {
    ZQPath archive;
    bool add = false;
    int format = 0;
    bool selfExtracting = false;
    /// Copying into an archive folder: a file whose name a member has
    /// already is asked about first, as a copy onto files asks (LZH).
    bool askAboutMembers = false;
    /// Held while the archive is written (an archive folder's re-pack
    /// lock), never while the user is asked; none when not given.
    std::mutex* writeLock = nullptr;
};

class ZQFileOperator : public ZQFileList {
public:
    /// Operation results shared with the command threads.
    enum Result : int {
        kDone = 4,
        kCancelled = 5,
        kSkipped = 6,
        kFailed = 7,
    };

    /// Capability bits (GetCapabilities).
    enum Capability : std::uint32_t {
        kCopyFrom = 0x1,
        kCopyInto = 0x2,
        kMoveFrom = 0x4,
        kMoveInto = 0x8,
        /// Carried by the local kinds' masks; nothing tests them.
        kReserved10 = 0x10,
        kReserved20 = 0x20,
        /// A real file-system folder (others get the virtual-folder background).
        kRealFolder = 0x40,
        kDelete = 0x80,
        kRecycle = 0x100,
        kTimestamp = 0x200,
        kAttributes = 0x400,
        kMakeDirectory = 0x800,
        kRename = 0x1000,
        kSortWrite = 0x2000,
        kFileTray = 0x4000,
        kArchive = 0x8000,
        kRepackable = 0x10000,
    };
    /// The masks of the local kinds: everything of a file-system folder,
    /// and only copying out of a CD-ROM.
    static constexpr std::uint32_t kLocalCapabilities = 0x3FFF;
    static constexpr std::uint32_t kCdromCapabilities = kCopyFrom | kReserved10 | kRealFolder;

    /// The lock levels of CheckTargetLock: reading and changing operations.
    static constexpr int kReadLevel = 1;
    static constexpr int kChangeLevel = 2;

    /// The drop effects of DropFiles and PasteFiles.
    static constexpr plat::DWORD kDropEffectCopy = 1;
    static constexpr plat::DWORD kDropEffectMove = 2;
    static constexpr plat::DWORD kDropEffectLink = 4;

    ZQFileOperator() = default;

    // Overrides of ZQFileList.

    /// Reread, then the drive information and the extension colours when
    /// the read succeeded.
    bool Reread() override;
    /// Update, then the drive information when it succeeded.
    bool Update() override;
    /// Gives the item its extension colour before adding it.
    bool AddItem(std::unique_ptr<ZQFileItem> item) override;

    // The virtual operations, in their order.

    /// A new folder object of this kind with this object's paths, holding
    /// a copy of every target (unmarked copies, then all marked). The
    /// caller owns it. Nothing marked and the cursor on "..": empty.
    virtual std::unique_ptr<ZQFileOperator> SnapshotTargets() const;
    /// A new, empty object of this kind.
    virtual std::unique_ptr<ZQFileOperator> NewEmpty() const = 0;
    /// Volume label, serial number and free bytes of the real path's volume; true.
    virtual bool UpdateDriveInfo();
    /// 1 when this object can show `path` itself (the path changer then
    /// keeps it); 0 in every local kind.
    virtual int HandlesPath(const ZQPath& path) const;
    /// Prepares a destination snapshot for `path`: Read(path).
    virtual bool Reload(const ZQPath& path);
    /// The capability mask of the kind.
    virtual std::uint32_t GetCapabilities() const = 0;
    /// What an item stands for: an unlisted index the real path; ".." the
    /// parent; a directory real path\name; a shortcut ("LNK") to an
    /// existing directory or a root that target; any other file the real path.
    virtual ZQPath ResolveItemTarget(int index) const;
    /// kFailed without a target; else CopyMarked into the destination's real path.
    virtual int CopyTargets(const ZQFileOperator& destination);
    /// kFailed; archives and trays take the source's targets in.
    virtual int CopyInto(ZQFileOperator& source);
    /// kFailed without a target; else MoveMarked into the destination's real path.
    virtual int MoveTargets(const ZQFileOperator& destination);
    /// Asks "削除確認" (ConfirmDeleteMarked); No or Cancel gives kCancelled,
    /// otherwise DeleteMarked.
    virtual int DeleteTargets();
    /// The same with "ごみ箱削除確認" and RecycleMarked.
    virtual int RecycleTargets();
    virtual int ChangeTimestamps();
    virtual int ChangeAttributes();
    virtual int RenameTargets();
    virtual int CompressTargets(const ZQArchiveRequest& request);
    virtual int IshConvertTargets(const ZQPath& destination);
    virtual int ExtractTargets(const ZQPath& destination, bool folderPerArchive, bool overwrite);
    virtual int MakeSelfExtracting(const ZQPath& destination);
    /// Creates `path` with every missing level: kDone; on failure a box
    /// "ディレクトリ作成失敗" showing the path, then kFailed. Any thread.
    virtual int MakeDirectory(const ZQPath& path);
    virtual int WriteSortOrder();
    /// Dropped paths (program or host form): an effect of 0 or link makes
    /// shortcuts to them in the real path, copy or move puts them there.
    virtual int DropFiles(const std::vector<std::string>& paths, plat::DWORD effect);
    /// The same for pasted paths into `destination`.
    virtual int PasteFiles(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect);
    /// kFailed without a target; else drags a clone of this object offering
    /// the allowed effects.
    virtual int DragTargets(plat::DWORD effects);
    /// Shortcuts to every target in `destination` (the real path when empty).
    virtual int CreateShortcutsTo(const ZQPath& destination);
    /// kFailed for an empty list or without a target; else puts a clone of
    /// this object on the clipboard (cut or copy).
    virtual int CopyToClipboard(bool cut);
    /// Pastes the clipboard's files into the real path; kFailed when it
    /// offers none.
    virtual int PasteFromClipboard();
    /// Records (folder, cursor name) on this object's pane's current tab
    /// history line.
    virtual void RememberCursor(const ZQPath& folder, const std::string& name);
    /// The properties of the folder itself, or of the cursor item.
    virtual bool ShowProperties(bool folderItself);
    /// Views the cursor file as its extension's record says.
    virtual bool ViewTargets();
    /// Edits the targets as their extensions' records say.
    virtual bool EditTargets();
    /// Opens the cursor file in the standard text viewer; the viewer's
    /// answer, 0 when refused.
    virtual int ViewWithTextViewer();
    /// Opens every target with `program` (the option "Editor" when empty).
    virtual bool EditWithTextEditor(const std::string& program);
    /// Runs `program` with `arguments` in `directory`.
    virtual bool RunCommand(const std::string& program, const std::string& arguments, const std::string& directory);
    /// Makes the targets available as files before a program gets them; true.
    virtual bool PrepareTargets();
    /// Offers the cursor item as a command line to run.
    virtual bool ExecuteTargets();
    /// Opens the cursor file with a program the user picks.
    virtual bool OpenWithOtherApplication();
    /// The context menu of the item at `index` (an unlisted index: the
    /// folder's background) at screen position x, y; `owner` is the
    /// window it belongs to, passed through as it is. 0 when refused.
    virtual int ShowItemMenu(void* owner, int index, int x, int y);
    /// An empty file "新規ファイル" + MMDD + ".TXT": 1, or kFailed.
    virtual int NewFile();
    /// An empty file tray "新規トレイ" + MMDD + ".FTR": 1, or kFailed.
    virtual int NewFileTray();
    /// Creates the empty file base + MMDD (today) + "." + extension in the
    /// real path, never over an existing file: a taken name gets "(2)",
    /// "(3)", ... before the extension. The cursor follows it once the
    /// folder is read again. 1; kFailed, after a message box, when the file
    /// cannot be created. `title` is not used.
    virtual int MakeDatedName(const std::string& title, const std::string& base, const std::string& extension);
    /// Asks whether to delete the targets (Yes/No/Cancel, No the default
    /// with "SafeDel"): the answer IDYES, IDNO or IDCANCEL, or kFailed
    /// at once without a target.
    virtual int ConfirmDeleteMarked(const std::string& caption);
    /// A new ZQRender bound to this object; the caller owns it.
    virtual std::unique_ptr<ZQRender> NewRenderer() const;

    // Operation bodies: they run on the command thread of a snapshot.

    int CopyMarked(const std::string& destination);
    int MoveMarked(const std::string& destination);
    int DeleteMarked();
    int RecycleMarked();
    int SetTimestampsOfMarked();
    int SetAttributesOfMarked();
    int RenameMarked();
    int CompressMarked(const ZQArchiveRequest& request);
    int ConvertIsh(const ZQPath& destination);
    int ExtractMarked(const ZQPath& destination, bool folderPerArchive, bool overwrite);
    int SelfExtracting(const ZQPath& destination);
    int WriteSortOrderOfDirectory();

    // Locks of running commands.

    /// Whether an operation of `level` (kReadLevel or kChangeLevel) may
    /// touch the item at `index`, or the folder itself for an unlisted
    /// index. A refusal is said in the status bar ("×が付いたファイルは、
    /// 閲覧できません", "カレントディレクトリはロックされています") and
    /// answers false. An empty `operation` reads "操作".
    bool CheckTargetLock(int index, int level, const std::string& operation) const;
    /// Every target: unmarked, read-locked ("○") and counted; true.
    bool LockTargetsRead();
    /// Every target: unmarked and write-locked ("×"); true.
    bool LockTargetsWrite();
    /// Shows, on a fresh listing of the same folder, the lock marks of a
    /// running command whose snapshot is `snapshot` (a copy the caller took
    /// under the command slot's lock): the lock mode is taken over; the
    /// snapshot's items are write-locked here when the command changes or
    /// removes them, else read-locked; items the listing lacks are added
    /// back unmarked (read-locked) unless the command removes them. The
    /// mark count and read-lock count stay true to the items.
    ZQFileOperator& TakeOverState(const ZQFileOperator& snapshot);
    /// The extension colours on every item, when any colour is set.
    void ApplyItemColors();

    /// The command slot that holds this snapshot; null for a live folder.
    ZQCommandThread* GetCommandThread() const { return m_commandThread; }
    /// The same slot as this layer sees it; null for a live folder.
    ZQCommandSlot* GetCommandSlot() const { return m_commandSlot; }
    /// `thread` and `slot` are one object, or both null.
    void SetCommandThread(ZQCommandThread* thread, ZQCommandSlot* slot)
    {
        m_commandThread = thread;
        m_commandSlot = slot;
    }

    /// The name MakeDatedName makes for the local date `today`:
    /// ("新規ファイル", "TXT", 3 March) ⇒ "新規ファイル0303.TXT".
    static std::string DatedName(const std::string& base, const std::string& extension,
                                 const plat::SYSTEMTIME& today);

protected:
    /// The indexes of the targets, in order.
    std::vector<int> TargetIndexes() const;
    /// real path + "\" + the name of the item at `index`.
    std::string ItemPath(int index) const;

private:
    /// real path + "\" + name, or the real path's parent for "..".
    ZQPath ItemOrParentPath(int index) const;
    bool ViewWithRecord(const ZQExtensionPrograms& record, const std::string& path);
    /// The result when editing stops after this file; nothing to go on.
    std::optional<bool> EditWithRecord(const ZQExtensionPrograms& record, const std::string& path);
    int DeleteAfterConfirming(const std::string& caption, bool recycle);
    int TransferPaths(const std::vector<std::string>& paths, const ZQPath& destination, plat::DWORD effect);
    void LockRead(const std::vector<int>& indexes);
    void LockWrite(const std::vector<int>& indexes);
    void TakeOverItem(const ZQFileItem& item, bool snapshotHasMarks, const ZQPath& cursorName,
                      std::uint32_t mode);
    void LockNamesake(int index, std::uint32_t mode);
    bool CreateDatedFile(const ZQPath& wanted, ZQPath& created);

    ZQCommandThread* m_commandThread = nullptr;
    ZQCommandSlot* m_commandSlot = nullptr;
};
