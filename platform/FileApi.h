#pragma once
// Files and directories: attributes, times, creation, removal, moving,
// copying, identity and the atomic rewrite of a whole file.
//
// Each call returns what Windows returns (FALSE, INVALID_FILE_ATTRIBUTES or
// INVALID_HANDLE_VALUE on failure) and sets the thread's last error to a
// Windows code on failure; out-parameters are unspecified on failure.
// Paths are in program grammar (plat::ToHost maps them); a relative path is
// taken against the process's current directory.
//
// Attributes: directory from the mode; read-only from the owner write bit
// of files (a directory keeps it in the attribute store only); hidden,
// system and archive in the `user.DOSATTRIB` extended attribute; a leading
// dot also counts as hidden, and clearing hidden on such a name fails with
// ERROR_ACCESS_DENIED; symbolic links carry FILE_ATTRIBUTE_REPARSE_POINT,
// and so does a folder where another volume or a bind mount is mounted, as
// Windows marks a mounted volume (a drive's or share's own root excepted).
// Times: write and access times are the file's own; the creation time is
// the birth time unless one was set, which is kept in `user.zqy.crtime`.
// Nothing here follows a symbolic link to a directory; removing a link
// removes the link.

#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

DWORD GetFileAttributes(const std::string& path);
BOOL SetFileAttributes(const std::string& path, DWORD attributes);
BOOL GetFileAttributesEx(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data);

BOOL CreateDirectory(const std::string& path);
/// Removes an empty directory (ERROR_DIR_NOT_EMPTY otherwise), or a link.
BOOL RemoveDirectory(const std::string& path);
/// Removes a file or a link; a directory gives ERROR_ACCESS_DENIED.
BOOL DeleteFile(const std::string& path);
/// DeleteFile whatever the file's read-only attribute: only the name goes,
/// and the file keeps its mode for the other names it may have (clearing
/// read-only first would make every other name writable).
BOOL RemoveFileName(const std::string& path);

/// Progress of a copy: bytes done and total; answer false to cancel (the
/// copy then fails with ERROR_REQUEST_ABORTED).
using CopyProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

/// Never replaces an existing destination (ERROR_ALREADY_EXISTS). A file
/// moved to another volume is copied and then deleted (when the source
/// cannot be deleted, the copy goes again and the move fails, so nothing is
/// left twice); a directory moved to another volume fails with
/// ERROR_NOT_SAME_DEVICE, so that callers fall back to copy and delete.
BOOL MoveFile(const std::string& from, const std::string& to);
/// MoveFile that reports the copy of a file moved to another volume, and
/// stops it when `progress` answers false (the source then stays, no
/// partial destination is left, and the move fails with ERROR_REQUEST_ABORTED).
/// A file or link moved to another volume keeps, as with `mv`, its times,
/// permission bits, user extended attributes, and its owner and group
/// where this process may set them.
BOOL MoveFileWithProgress(const std::string& from, const std::string& to, const CopyProgress& progress);

/// What a move to another volume could not give the moved entry.
constexpr DWORD COPY_LOST_EXTENDED_ATTRIBUTES = 0x1;
constexpr DWORD COPY_LOST_OWNER = 0x2;
constexpr DWORD COPY_LOST_GROUP = 0x4;
/// MoveFileWithProgress; `*lost` receives the COPY_LOST_* bits of what the
/// destination could not keep (0 after a rename).
BOOL MoveFileWithProgress(const std::string& from, const std::string& to, const CopyProgress& progress, DWORD* lost);

/// Copies a regular file, keeping its times and attributes. Refuses a file
/// onto itself (same device and inode: ERROR_ACCESS_DENIED), anything but a
/// regular file (ERROR_ACCESS_DENIED, without opening it), a read-only
/// destination (ERROR_ACCESS_DENIED), and an existing destination when
/// failIfExists is set (ERROR_FILE_EXISTS). On failure or cancel no
/// partial destination is left behind, and an existing destination keeps
/// its contents: a new file is written under its own name and removed
/// again, a replacement is written beside the old file and renamed over it.
BOOL CopyFile(const std::string& from, const std::string& to, BOOL failIfExists);
BOOL CopyFileEx(const std::string& from, const std::string& to, BOOL failIfExists,
                const CopyProgress& progress);
/// CopyFileEx over an existing file, a read-only one too: the complete copy
/// is renamed over the name, so the old file, and any other name it has,
/// keeps its mode (on this system a name is replaced without making the
/// old file writable).
BOOL CopyFileReplacing(const std::string& from, const std::string& to, const CopyProgress& progress);
/// Makes `to` a link with the target text of the link `from`; what the link
/// leads to is never read (anything but a link: ERROR_ACCESS_DENIED).
/// Without failIfExists a file or link there is replaced in one step, a
/// folder never (ERROR_ACCESS_DENIED); with it an entry there gives
/// ERROR_FILE_EXISTS.
BOOL CopyLink(const std::string& from, const std::string& to, BOOL failIfExists);

/// Identity of the entry a path names (the link itself for a link).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
BOOL GetFileIdentity(const std::string& path, FileIdentity* identity);
/// True when both paths name the same entry; false also when either is missing.
bool IsSameEntry(const std::string& a, const std::string& b);
/// The folders the kernel passes through to reach `path`, as identities:
/// first the entry itself (a link followed), then each enclosing folder of
/// its resolved path up to the host root. Another drive letter, a link or
/// a bind mount reaching the same folder gives the same identities, so one
/// folder lies inside another exactly when the other's identity is in its
/// chain. Missing trailing levels are passed over: the chain of a path yet
/// to be made starts at its deepest existing folder, and `*whole` (when
/// given) tells whether the path itself exists.
BOOL GetIdentityChain(const std::string& path, std::vector<FileIdentity>* chain, bool* whole = nullptr);

// Open files. Access: GENERIC_READ and/or GENERIC_WRITE. Creation as Windows.
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

/// Opens a file, or with OPEN_EXISTING and GENERIC_READ a directory too
/// (for its times). CREATE_NEW is exclusive (ERROR_FILE_EXISTS).
HANDLE CreateFile(const std::string& path, DWORD access, DWORD creation);
BOOL CloseHandle(HANDLE handle);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written);
BOOL GetFileSizeEx(HANDLE file, LONGLONG* size);

// Origins of SetFilePointerEx.
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

/// Moves the file's read and write position by `distance` from `method`'s
/// origin; `newPosition` (may be null) receives the new position. A
/// position before the start fails with ERROR_INVALID_PARAMETER.
BOOL SetFilePointerEx(HANDLE file, LONGLONG distance, LONGLONG* newPosition, DWORD method);
/// Null pointers leave a time unread or unchanged.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write);

/// No 8.3 names exist: both give the path back when it exists.
std::string GetShortPathName(const std::string& path);
std::string GetLongPathName(const std::string& path);

BOOL SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();
/// The folder the process still stands in after it was removed (a
/// program started from a folder deleted since), named as it was; empty
/// with ERROR_FILE_NOT_FOUND while the current directory exists, and when
/// the system cannot tell where it was.
std::string GetRemovedCurrentDirectory();

/// The path of what `path` names once every symbolic link on the way is
/// followed, in program grammar; empty on failure (ERROR_FILE_NOT_FOUND,
/// ERROR_PATH_NOT_FOUND, ...).
std::string GetFinalPathName(const std::string& path);

/// Rewrites a whole file: writes `contents` to a new temporary file in the
/// same folder, flushes it and renames it over `path`. A failed save keeps
/// the old file. The new file takes the old one's permission bits.
BOOL ReplaceFileContents(const std::string& path, const std::string& contents);
/// Reads a whole file into `contents`.
BOOL ReadFileContents(const std::string& path, std::string* contents);

}  // namespace plat
