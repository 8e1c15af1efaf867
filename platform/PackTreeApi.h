#pragma once
// Reading a tree to pack it into an archive. A walk opens its top folder by
// path once; below it every folder is opened relative to its parent, so no
// folder is too deep for it (a path longer than the system takes in one
// piece ends a walk by paths), never through a link, and never into
// another volume mounted inside the tree. Entries are reported as they
// are: a link as a link, with its own target text, never what it leads to.
//
// Each call returns what a Windows call would (FALSE or
// INVALID_HANDLE_VALUE on failure) and sets the thread's last error on
// failure. A pack folder or pack file is a HANDLE closed with CloseHandle,
// for one thread at a time. Names are single names in program form,
// relative to the folder given with them.

#include "platform/FileApi.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

/// What an entry of a folder being packed is.
enum class PackKind {
    kFile,
    kFolder,
    /// A symbolic link, whatever it leads to (a file, a folder, nothing, itself).
    kLink,
    /// A folder where another volume or a bind mount is mounted.
    kMountPoint,
    /// A pipe, a socket or a device.
    kSpecial,
};

/// One entry of a folder being packed.
struct PackEntry {
    /// Program form.
    std::string name;
    PackKind kind = PackKind::kFile;
    /// As GetFileAttributes reports the entry (a link reported, not
    /// followed): the stored bits, read-only, a dot name's hidden bit.
    DWORD attributes = 0;
    FILETIME creation;
    FILETIME access;
    FILETIME write;
    /// A file's length; 0 for anything else.
    std::uint64_t size = 0;
    /// The permission bits with set-user-ID, set-group-ID and sticky (07777).
    unsigned mode = 0;
    /// A link's target text as the link holds it (host bytes), else empty.
    std::string linkTarget;
    FileIdentity identity;
};

/// Opens the folder `path` as the top of a walk (a link there is the
/// user's own way to it and is followed). ERROR_PATH_NOT_FOUND when there
/// is no folder there.
HANDLE OpenPackFolder(const std::string& path);
/// Opens the folder `name` of `folder`. A link, or a folder where another
/// volume or a bind mount is mounted, is refused with
/// ERROR_REPARSE_POINT_ENCOUNTERED.
HANDLE OpenPackSubfolder(HANDLE folder, const std::string& name);
/// The next entry of the folder's listing ("." and ".." are not listed);
/// FALSE with ERROR_NO_MORE_FILES at the end, after which the listing
/// starts again. An entry that went between being listed and being looked
/// at is passed over.
BOOL NextPackEntry(HANDLE folder, PackEntry* entry);
/// The entry `name` of `folder` (ERROR_FILE_NOT_FOUND when missing).
BOOL GetPackEntry(HANDLE folder, const std::string& name, PackEntry* entry);
/// Opens the regular file `name` of `folder` for reading, with its length
/// in `size`: never through a link (ERROR_CANT_RESOLVE_FILENAME) and never
/// anything else than a regular file (ERROR_ACCESS_DENIED).
HANDLE OpenPackFile(HANDLE folder, const std::string& name, std::uint64_t* size);
/// ReadFile on a pack file.
BOOL ReadPackFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read);

/// Removes the file, link or special file `name` of `folder` (a link
/// itself, never what it leads to); a folder gives ERROR_ACCESS_DENIED.
BOOL DeletePackEntry(HANDLE folder, const std::string& name);
/// Removes the empty folder `name` of `folder` (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemovePackFolder(HANDLE folder, const std::string& name);
/// Makes the link `path` (program path, nothing there yet) holding the
/// target text `target` as a link being packed under another name holds it.
BOOL CreatePackLink(const std::string& path, const std::string& target);

/// The folders of a tree by their levels below its top folder. The
/// folders of the last one asked for stay open, so that entries asked for
/// in the order of a walk open each folder once however deep it lies.
class PackFolderChain {
public:
    /// `top`: the program path of the top folder (opened as OpenPackFolder does).
    explicit PackFolderChain(std::string top);
    ~PackFolderChain();
    PackFolderChain(const PackFolderChain&) = delete;
    PackFolderChain& operator=(const PackFolderChain&) = delete;

    /// The folder of the first `count` of `levels`, open and this chain's;
    /// INVALID_HANDLE_VALUE (last error set) when a level cannot be opened.
    HANDLE Folder(const std::vector<std::string>& levels, std::size_t count);
    /// Closes every folder held (one a level): until asked again, they
    /// take nothing of what a process may hold open.
    void Close() { CloseFrom(0); }

private:
    void CloseFrom(std::size_t depth);

    std::string m_top;
    /// m_folders[i] is open on the first i of m_names; [0] is the top.
    std::vector<std::string> m_names;
    std::vector<HANDLE> m_folders;
};

}  // namespace plat
