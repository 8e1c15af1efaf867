#pragma once
// Walking whole trees relative to open folders: what copying, moving and
// deleting a tree use to keep up with `cp -a` and `rm -rf`. A walk opens
// its top folder by path once; below it every folder is opened, listed,
// created and removed relative to its parent's handle, so a path is mapped
// to the host once per folder, and a walk never goes through a link or
// into another volume mounted inside the tree.
//
// Each call returns what a Windows call would (FALSE or
// INVALID_HANDLE_VALUE on failure) and sets the thread's last error on
// failure. A tree folder is a HANDLE closed with CloseHandle. Its listing
// (NextTreeEntry) belongs to one thread at a time; the other calls on one
// folder may come from several threads at once, so that a walk can work
// on independent subfolders in parallel. Names are single names in program form,
// relative to the folder given with them. Fault injection (InjectFault)
// sees the folder's path joined with the name, under the name of the
// path call that does the same ("FindFirstFile" for opening a folder to
// list it, "CreateDirectory", "CopyFile", "MoveFile", "DeleteFile",
// "RemoveDirectory").

#include "platform/FileApi.h"
#include "platform/WinTypes.h"

#include <string>

namespace plat {

/// OpenTreeFolder and OpenTreeSubfolder: the listing also reads each
/// entry's attribute store (one call per entry), for hidden, system,
/// archive and a folder's read-only.
constexpr DWORD TREE_LIST_STORED_ATTRIBUTES = 0x1;
/// OpenTreeFolder: the folder at the path is taken as a walk takes every
/// folder below it (OpenTreeSubfolder): a link there is not followed, and
/// neither a link nor a folder where another volume or a bind mount is
/// mounted is opened (ERROR_REPARSE_POINT_ENCOUNTERED). What deletes a
/// tree opens its top this way.
constexpr DWORD TREE_OPEN_AS_ENTERED = 0x2;

/// What a copy passes over rather than copies, so that its report can say
/// what the entry is: a pipe, a socket, a device, or a link whose target
/// does not exist. A link is what its target is.
enum class SpecialEntry { kNone, kPipe, kSocket, kDevice, kDanglingLink };

/// One entry of a tree folder's listing.
struct TreeEntry {
    /// Program form.
    std::string name;
    /// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_REPARSE_POINT
    /// for a link (with FILE_ATTRIBUTE_DIRECTORY when it points at a
    /// folder), FILE_ATTRIBUTE_DEVICE for a pipe, socket or device, else
    /// FILE_ATTRIBUTE_NORMAL; FILE_ATTRIBUTE_HIDDEN for a name that starts
    /// with a dot; the stored bits when the folder was opened with
    /// TREE_LIST_STORED_ATTRIBUTES. A mount point is listed as a folder:
    /// opening it tells (OpenTreeSubfolder).
    DWORD attributes = 0;
    SpecialEntry special = SpecialEntry::kNone;
};

/// What the entry at `path` is of the special kinds (kNone for a file, a
/// folder, a link to either, or nothing there).
SpecialEntry GetSpecialEntry(const std::string& path);

/// Opens the folder `path` (a link to a folder is followed, unless
/// TREE_OPEN_AS_ENTERED) for a walk. ERROR_PATH_NOT_FOUND when there is no
/// folder there.
HANDLE OpenTreeFolder(const std::string& path, DWORD flags = 0);
/// Opens the folder `name` of `folder`. A link, or a folder where another
/// volume or a bind mount is mounted, is refused with
/// ERROR_REPARSE_POINT_ENCOUNTERED, so that a walk stays in its tree and on
/// its volume.
HANDLE OpenTreeSubfolder(HANDLE folder, const std::string& name, DWORD flags = 0);
/// Makes the folder `name` in `folder` as the copy of the open folder
/// `like` and opens it; `*created` tells whether it was made. Whatever the
/// umask, a folder made is no wider than `like`'s permission bits (but
/// for its owner, who fills it), so that nobody else looks into it while
/// it is filled; FinishTreeFolder gives it the exact
/// bits. A folder that is there already (or a link to one) is opened as it
/// is; a file of that name gives ERROR_ALREADY_EXISTS.
HANDLE CreateTreeSubfolder(HANDLE folder, const std::string& name, HANDLE like, BOOL* created);
/// As CreateTreeSubfolder, for the folder at `path` (the top of a copy).
/// ERROR_PATH_NOT_FOUND when its parent is missing.
HANDLE CreateTreeFolder(const std::string& path, HANDLE like, BOOL* created);
/// Once the copy `to` of the folder `from` is filled: a folder that
/// CreateTreeFolder or CreateTreeSubfolder made gets `from`'s permission
/// bits with its sticky and set-group-ID bits (a set-user-ID bit means
/// nothing on a folder and is dropped) and its access and modification
/// times (writing its contents changed them), and keeps the set-group-ID
/// bit it was made with in a folder whose new entries take its group; one
/// that was there already keeps its own.
BOOL FinishTreeFolder(HANDLE from, HANDLE to);

/// The next entry of the folder's listing ("." and ".." are not listed);
/// FALSE with ERROR_NO_MORE_FILES at the end.
BOOL NextTreeEntry(HANDLE folder, TreeEntry* entry);
/// The device and inode of the open folder.
BOOL GetTreeFolderIdentity(HANDLE folder, FileIdentity* identity);
/// Gives the folder `to` the stored attributes (read-only, hidden, system,
/// archive) of the folder `from`.
BOOL CopyTreeFolderAttributes(HANDLE from, HANDLE to);

/// Flags of CopyTreeEntry.
constexpr DWORD TREE_COPY_FAIL_IF_EXISTS = 0x1;
/// A read-only file there is replaced too, as CopyFileReplacing replaces it.
constexpr DWORD TREE_COPY_REPLACE_READ_ONLY = 0x2;
/// The copy is a move's to another volume: it keeps what `mv` keeps (the
/// user extended attributes, owner and group, as MoveFileWithProgress),
/// and with a link table the names that one file has in the walk.
constexpr DWORD TREE_COPY_AS_MOVED = 0x4;

/// A table of the files with several names that a walk meets, so that the
/// names that go together stay one file: the first name met is copied and
/// each further name becomes another name of that copy. Closed with
/// CloseHandle; one table may serve several threads.
HANDLE CreateTreeLinkTable();

/// Copies the entry `from` of `fromFolder` to `toName` in `toFolder` as what
/// it is: a file (CopyFileEx, opened without following a link), a link as
/// a link with its own target text (CopyLink), never what a link leads to;
/// a folder or a special file is refused (ERROR_ACCESS_DENIED) without
/// being opened.
/// `linkTable` (or INVALID_HANDLE_VALUE) serves TREE_COPY_AS_MOVED; `*lost`
/// (when given) receives the COPY_LOST_* bits of what a copy as moved
/// could not keep. Fault injection sees "CopyFile".
BOOL CopyTreeEntry(HANDLE fromFolder, const TreeEntry& from, HANDLE toFolder, const std::string& toName,
                   DWORD flags, const CopyProgress& progress, HANDLE linkTable = INVALID_HANDLE_VALUE,
                   DWORD* lost = nullptr);
/// MoveFileWithProgress between two tree folders; `*lost` (when given) as
/// MoveFileWithProgress gives it.
BOOL MoveTreeEntry(HANDLE fromFolder, const std::string& fromName, HANDLE toFolder, const std::string& toName,
                   const CopyProgress& progress, DWORD* lost = nullptr);
/// FinishTreeFolder for the copy a move makes on another volume: a folder
/// made gets exactly `from`'s permission bits and times, and as with `mv`
/// its user extended attributes, owner and group where this process may
/// set them (a group it cannot be given takes the group bits along);
/// `*lost` receives the COPY_LOST_* bits of what it could not keep.
BOOL FinishMovedTreeFolder(HANDLE from, HANDLE to, DWORD* lost);
/// Whether this process may remove entries from the open folder: FALSE
/// with ERROR_ACCESS_DENIED (its permission bits) or ERROR_WRITE_PROTECT
/// (a read-only volume) when not. What a move asks before it copies a
/// folder that it must empty afterwards.
BOOL CanRemoveFromTreeFolder(HANDLE folder);
/// Removes a file, a link or a special file; a folder gives
/// ERROR_ACCESS_DENIED. Read-only does not refuse: whoever deletes a tree
/// deletes its read-only files too.
BOOL DeleteTreeEntry(HANDLE folder, const std::string& name);
/// Removes the empty folder `name` (ERROR_DIR_NOT_EMPTY otherwise; a
/// mount point gives ERROR_BUSY). Its read-only attribute does not refuse.
BOOL RemoveTreeFolder(HANDLE folder, const std::string& name);
/// Removes the link `path` itself, never what it leads to. A folder where
/// another volume or a bind mount is mounted is left as it is
/// (ERROR_REPARSE_POINT_ENCOUNTERED), and so is anything else that is no
/// link (ERROR_DIRECTORY). Fault injection sees "RemoveDirectory".
BOOL RemoveTreeLink(const std::string& path);

}  // namespace plat
