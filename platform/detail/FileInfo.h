#pragma once
// What the file, find and copy calls share: the attributes and times of an
// entry as Windows reports them, the attribute store in extended
// attributes, and the step from a program path to a host path.
// Not for use outside platform/.

#include "platform/FileApi.h"
#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace plat::detail {

/// The attributes kept in `user.DOSATTRIB` (text form "0x%x") and the
/// creation time set by SetFileTime, kept in `user.zqy.crtime`.
struct StoredAttributes {
    DWORD bits = 0;
    bool hasCreation = false;
    FILETIME creation;
};

/// Attribute bits that the store keeps; read-only of a file lives in its mode instead.
constexpr DWORD kStoredBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE;

/// The extended attributes that hold the store: "user.DOSATTRIB" and
/// "user.zqy.crtime".
bool IsStoreAttributeName(std::string_view name);

/// Never follows a link. A missing or unreadable store gives no bits.
StoredAttributes ReadStoredAttributes(const std::string& hostPath);
StoredAttributes ReadStoredAttributes(int fd);
/// The store of the entry `name` of the folder open as `folderFd`, read
/// relative to it; `hostFolder` + `name` is its host path, for kernels
/// without the folder-relative calls.
StoredAttributes ReadStoredAttributesAt(int folderFd, const char* name, std::string_view hostFolder);
/// Writes the bits (removing the attribute when none is left). 0 or errno.
int WriteAttributeBits(const std::string& hostPath, DWORD bits);
int WriteAttributeBits(int fd, DWORD bits);
int WriteCreationTime(int fd, const FILETIME& creation);

/// True when the folder `st` (the entry `name` of `folderFd`) is the root
/// of a mount: another volume, or a bind mount, mounted there.
bool IsMountPoint(const struct statx& st, int folderFd, const char* name);

/// The statx fields an entry report needs; stx_attributes comes with every call.
constexpr unsigned kEntryStatxMask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME |
                                     STATX_CTIME | STATX_BTIME;

/// One entry as FindFirstFile and GetFileAttributesEx report it.
struct EntryInfo {
    DWORD attributes = 0;
    FILETIME creation;
    FILETIME access;
    FILETIME write;
    std::uint64_t size = 0;
    /// A folder where another volume is mounted: reported as a reparse point.
    bool mountPoint = false;
};

/// What a listing knows of its folder's attribute stores (KnownStores), and
/// where it collects the entries that have one; both may be null.
struct ListingStores {
    const class KnownStores* known = nullptr;
    std::vector<struct KnownStore>* found = nullptr;
};

/// The creation time: the stored one, else the birth time, else the
/// earliest of the change and write times (some file systems keep no birth time).
FILETIME CreationTimeOf(const struct statx& st, const StoredAttributes& stored);

/// Reports the entry `name` of the folder open as `folderFd` (AT_FDCWD with
/// a whole host path as `name` and an empty `hostFolder`); `hostFolder` +
/// `name` is its host path, for the attribute store on older kernels. A
/// link is reported, not followed; a mount point is reported as a reparse
/// point. A listing passes what it knows and collects of the stores.
/// Returns 0 or errno.
int ReadEntryInfo(int folderFd, const char* name, std::string_view hostFolder, EntryInfo* info,
                  ListingStores stores = {});

/// The last component of a host path ("" for "/"), trailing slashes ignored.
std::string_view HostBaseName(std::string_view hostPath);

/// A name that starts with a dot counts as hidden ("." and ".." do not).
bool IsDotHidden(std::string_view hostName);

/// Checks fault injection for `call` and maps `path` to the host. False
/// (with the last error set) when the call must fail.
bool ResolvePath(const char* call, const std::string& path, std::string* hostPath);

/// Fails with the code for `error` met on `hostPath`: a missing entry whose
/// folder is missing too gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND.
BOOL FailOnPath(int error, const std::string& hostPath);

/// An entry named relative to an open folder: `folder` is its descriptor
/// (AT_FDCWD: `name` is a whole host path) and `name` a host name or path.
struct HostEntry {
    int folder;
    const char* name;
};

/// Renames `from` to `to` unless something is there already (EEXIST).
/// Returns 0 or errno.
int RenameNoReplace(HostEntry from, HostEntry to);

/// How CopyFileAt copies.
struct CopyRequest {
    /// An entry there already refuses the copy (ERROR_FILE_EXISTS).
    bool failIfExists = false;
    /// The caller's listing showed a plain file at the source, so it is
    /// opened at once, never through a link, and still refused unless it
    /// is a regular file. Otherwise a link to a regular file is followed.
    bool listedAsFile = false;
    /// A read-only file there is replaced too (CopyFileReplacing).
    bool replaceReadOnly = false;
    /// The copy is a move's: it also takes the source's user extended
    /// attributes, owner and group (MovedMetadata.h).
    bool asMoved = false;
};

/// The contract of CopyFileEx on host entries; `*lost` (when given)
/// receives what a copy for a move could not keep (COPY_LOST_*).
BOOL CopyFileAt(HostEntry from, HostEntry to, const CopyRequest& request, const CopyProgress& progress,
                DWORD* lost = nullptr);

/// The contract of CopyLink on host entries; `asMoved` also gives the new
/// link the owner and group of the old one, and `*lost` what it could not.
BOOL CopyLinkAt(HostEntry from, HostEntry to, bool failIfExists, bool asMoved, DWORD* lost);

/// The contract of MoveFileWithProgress on host entries.
BOOL MoveFileAt(HostEntry from, HostEntry to, const CopyProgress& progress, DWORD* lost = nullptr);

/// A host path as a name relative to AT_FDCWD that a link at its end is
/// not followed through: without trailing slashes ("/a/b/" => "/a/b").
std::string WithoutTrailingSlashes(std::string host);

}  // namespace plat::detail
