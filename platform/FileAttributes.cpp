// Attributes and times of entries: the mode, the attribute store in
// extended attributes, and statx.

#include "platform/FileApi.h"

#include "platform/TimeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/KnownStores.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr const char* kCreationName = "user.zqy.crtime";

// The folder-relative attribute-store calls (Linux 6.13). Every architecture
// gives them these numbers; a kernel without them answers ENOSYS (or a
// sandbox EPERM), and the path calls serve instead from then on.
#ifdef SYS_listxattrat
constexpr long kGetxattrat = SYS_getxattrat;
constexpr long kListxattrat = SYS_listxattrat;
#else
constexpr long kGetxattrat = 464;
constexpr long kListxattrat = 465;
#endif

struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

std::atomic<bool> g_folderCallsMissing{false};

bool AllOf(std::string_view text, int (*test)(int))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// Parses "0x20" (a trailing NUL, as some writers store it, is allowed).
bool ParseAttributeText(const char* text, ssize_t length, DWORD* bits)
{
    std::string value(text, static_cast<std::size_t>(length));
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    if (value.size() < 3 || value.size() > 10 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X') ||
        !AllOf(std::string_view(value).substr(2), std::isxdigit))
        return false;
    *bits = static_cast<DWORD>(std::strtoul(value.c_str() + 2, nullptr, 16));
    return true;
}

// Parses the decimal FILETIME that WriteCreationTime stores.
bool ParseCreationText(const char* text, ssize_t length, FILETIME* creation)
{
    const std::string value(text, static_cast<std::size_t>(length));
    if (value.size() > 19 || !AllOf(value, std::isdigit))
        return false;
    const unsigned long long parsed = std::strtoull(value.c_str(), nullptr, 10);
    if (parsed > static_cast<unsigned long long>(INT64_MAX))
        return false;
    *creation = U64ToFileTime(parsed);
    return true;
}

// Reads the store through `get` (a path or a descriptor call). Asking for
// the list first costs one call for the common entry that has none.
template <typename List, typename Get>
detail::StoredAttributes ReadStore(List list, Get get)
{
    detail::StoredAttributes stored;
    char names[1024];
    const ssize_t listed = list(names, sizeof names);
    if (listed == 0 || (listed < 0 && errno != ERANGE))
        return stored;
    auto listedName = [&](const char* name) {
        if (listed < 0)
            return true;  // too many names to list: just ask
        for (ssize_t at = 0; at < listed; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
            if (std::strcmp(names + at, name) == 0)
                return true;
        }
        return false;
    };
    char value[64];
    if (listedName(kAttributeName)) {
        const ssize_t length = get(kAttributeName, value, sizeof value);
        if (length > 0)
            ParseAttributeText(value, length, &stored.bits);
    }
    if (listedName(kCreationName)) {
        const ssize_t length = get(kCreationName, value, sizeof value);
        if (length > 0)
            stored.hasCreation = ParseCreationText(value, length, &stored.creation);
    }
    return stored;
}

// 0, or the errno of a failed store write.
int WriteResult(int result)
{
    return result == 0 ? 0 : errno;
}

std::string AttributeText(DWORD bits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(bits));
    return text;
}

FILETIME FileTimeOf(const struct statx_timestamp& stamp)
{
    return FileTimeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

DWORD AttributesOf(const struct statx& st, const detail::StoredAttributes& stored, std::string_view hostName,
                   bool linkToDirectory, bool mountPoint)
{
    DWORD attributes = 0;
    if (S_ISLNK(st.stx_mode)) {
        attributes = FILE_ATTRIBUTE_REPARSE_POINT | (linkToDirectory ? FILE_ATTRIBUTE_DIRECTORY : 0);
    } else if (S_ISDIR(st.stx_mode)) {
        attributes = FILE_ATTRIBUTE_DIRECTORY | (stored.bits & detail::kStoredBits);
        if (mountPoint)
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    } else {
        attributes = stored.bits & (detail::kStoredBits & ~FILE_ATTRIBUTE_READONLY);
        if ((st.stx_mode & S_IWUSR) == 0)
            attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (detail::IsDotHidden(hostName))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// "X:\", "X:", "\\server\share" and "\\server\share\": a volume's own root.
bool IsRootText(std::string_view text)
{
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (text.size() >= 2 && text.size() <= 3 && text[1] == ':')
        return text.size() == 2 || separator(text[2]);
    if (text.size() < 3 || !separator(text[0]) || !separator(text[1]))
        return false;
    if (separator(text.back()))
        text.remove_suffix(1);
    return std::count_if(text.begin() + 2, text.end(), separator) <= 1;
}

// A drive or share root is the root of its volume, not a volume mounted
// inside another, as Windows reports it.
void UnmarkRoot(const std::string& path, detail::EntryInfo* info)
{
    if (info->mountPoint && IsRootText(path)) {
        info->mountPoint = false;
        info->attributes &= ~FILE_ATTRIBUTE_REPARSE_POINT;
    }
}

// Writes the attribute store of the entry at `hostPath` (its mode `mode`).
// A user's extended attributes are written only where the owner may
// write: an entry without its owner's write bit gets it for the moment of
// the write. 0 or errno.
int WriteStore(const std::string& hostPath, DWORD store, mode_t mode)
{
    const int error = detail::WriteAttributeBits(hostPath, store);
    if (error != EACCES || (mode & S_IWUSR) != 0)
        return error;
    if (::chmod(hostPath.c_str(), (mode | S_IWUSR) & 07777) != 0)
        return error;
    const int again = detail::WriteAttributeBits(hostPath, store);
    ::chmod(hostPath.c_str(), mode & 07777);
    return again;
}

}  // namespace

namespace detail {

bool IsStoreAttributeName(std::string_view name)
{
    return name == kAttributeName || name == kCreationName;
}

bool IsMountPoint(const struct statx& st, int folderFd, const char* name)
{
    if ((st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Kernels that do not mark mount roots: a folder on another device than its parent.
    struct statx parent {};
    const std::string up = std::string(name) + "/..";
    return ::statx(folderFd, up.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &parent) == 0 &&
           (parent.stx_dev_major != st.stx_dev_major || parent.stx_dev_minor != st.stx_dev_minor);
}

StoredAttributes ReadStoredAttributesAt(int folderFd, const char* name, std::string_view hostFolder)
{
    if (!g_folderCallsMissing.load(std::memory_order_relaxed)) {
        bool missing = false;
        const StoredAttributes stored = ReadStore(
            [&](char* list, std::size_t size) {
                const auto listed =
                    static_cast<ssize_t>(::syscall(kListxattrat, folderFd, name, AT_SYMLINK_NOFOLLOW, list, size));
                missing = listed < 0 && (errno == ENOSYS || errno == EPERM);
                return listed;
            },
            [&](const char* attribute, char* value, std::size_t size) {
                XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
                return static_cast<ssize_t>(
                    ::syscall(kGetxattrat, folderFd, name, AT_SYMLINK_NOFOLLOW, attribute, &args, sizeof args));
            });
        if (!missing)
            return stored;
        g_folderCallsMissing = true;
    }
    return ReadStoredAttributes(std::string(hostFolder) + name);
}

StoredAttributes ReadStoredAttributes(const std::string& hostPath)
{
    const char* path = hostPath.c_str();
    return ReadStore([&](char* list, std::size_t size) { return ::llistxattr(path, list, size); },
                     [&](const char* name, char* value, std::size_t size) {
                         return ::lgetxattr(path, name, value, size);
                     });
}

StoredAttributes ReadStoredAttributes(int fd)
{
    return ReadStore([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); },
                     [&](const char* name, char* value, std::size_t size) {
                         return ::fgetxattr(fd, name, value, size);
                     });
}

int WriteAttributeBits(const std::string& hostPath, DWORD bits)
{
    if (bits == 0) {
        const int result = ::lremovexattr(hostPath.c_str(), kAttributeName);
        return WriteResult(result != 0 && errno == ENODATA ? 0 : result);
    }
    const std::string text = AttributeText(bits);
    return WriteResult(::lsetxattr(hostPath.c_str(), kAttributeName, text.data(), text.size(), 0));
}

int WriteAttributeBits(int fd, DWORD bits)
{
    if (bits == 0) {
        const int result = ::fremovexattr(fd, kAttributeName);
        return WriteResult(result != 0 && errno == ENODATA ? 0 : result);
    }
    const std::string text = AttributeText(bits);
    return WriteResult(::fsetxattr(fd, kAttributeName, text.data(), text.size(), 0));
}

int WriteCreationTime(int fd, const FILETIME& creation)
{
    const std::string text = std::to_string(FileTimeToU64(creation));
    return WriteResult(::fsetxattr(fd, kCreationName, text.data(), text.size(), 0));
}

FILETIME CreationTimeOf(const struct statx& st, const StoredAttributes& stored)
{
    if (stored.hasCreation)
        return stored.creation;
    if ((st.stx_mask & STATX_BTIME) != 0)
        return FileTimeOf(st.stx_btime);
    const FILETIME changed = FileTimeOf(st.stx_ctime);
    const FILETIME written = FileTimeOf(st.stx_mtime);
    return FileTimeToU64(changed) < FileTimeToU64(written) ? changed : written;
}

int ReadEntryInfo(int folderFd, const char* name, std::string_view hostFolder, EntryInfo* info,
                  ListingStores stores)
{
    struct statx st;  // filled by the call; only what it was asked for is read
    if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kEntryStatxMask, &st) != 0)
        return errno;
    bool linkToDirectory = false;
    StoredAttributes stored;
    if (S_ISLNK(st.stx_mode)) {
        struct statx target {};
        linkToDirectory = ::statx(folderFd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &target) == 0 &&
                          S_ISDIR(target.stx_mode);
    } else if (stores.known == nullptr || !stores.known->Find(st, &stored)) {
        stored = ReadStoredAttributesAt(folderFd, name, hostFolder);
    }
    if (stores.found != nullptr && HasStore(stored))
        stores.found->push_back(KnownStore{StampOf(st), stored});
    info->mountPoint = S_ISDIR(st.stx_mode) && IsMountPoint(st, folderFd, name);
    info->attributes = AttributesOf(st, stored, HostBaseName(name), linkToDirectory, info->mountPoint);
    info->creation = CreationTimeOf(st, stored);
    info->access = FileTimeOf(st.stx_atime);
    info->write = FileTimeOf(st.stx_mtime);
    info->size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    return 0;
}

std::string_view HostBaseName(std::string_view hostPath)
{
    while (hostPath.size() > 1 && hostPath.back() == '/')
        hostPath.remove_suffix(1);
    const auto slash = hostPath.rfind('/');
    return slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
}

bool IsDotHidden(std::string_view hostName)
{
    return !hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..";
}

}  // namespace detail

DWORD GetFileAttributes(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("GetFileAttributes", path, &host))
        return INVALID_FILE_ATTRIBUTES;
    detail::EntryInfo info;
    if (const int error = detail::ReadEntryInfo(AT_FDCWD, host.c_str(), {}, &info)) {
        detail::FailOnPath(error, host);
        return INVALID_FILE_ATTRIBUTES;
    }
    UnmarkRoot(path, &info);
    return info.attributes;
}

BOOL GetFileAttributesEx(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data)
{
    std::string host;
    if (!detail::ResolvePath("GetFileAttributesEx", path, &host))
        return FALSE;
    detail::EntryInfo info;
    if (const int error = detail::ReadEntryInfo(AT_FDCWD, host.c_str(), {}, &info))
        return detail::FailOnPath(error, host);
    UnmarkRoot(path, &info);
    data->dwFileAttributes = info.attributes;
    data->ftCreationTime = info.creation;
    data->ftLastAccessTime = info.access;
    data->ftLastWriteTime = info.write;
    data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(info.size);
    return TRUE;
}

BOOL SetFileAttributes(const std::string& path, DWORD attributes)
{
    std::string host;
    if (!detail::ResolvePath("SetFileAttributes", path, &host))
        return FALSE;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return detail::FailOnPath(errno, host);
    DWORD wanted = attributes & detail::kStoredBits;
    if (detail::IsDotHidden(detail::HostBaseName(host))) {
        // The name itself says hidden; only a rename can change that.
        if ((wanted & FILE_ATTRIBUTE_HIDDEN) == 0)
            return detail::Fail(ERROR_ACCESS_DENIED);
        wanted &= ~FILE_ATTRIBUTE_HIDDEN;
    }
    if (S_ISLNK(st.st_mode))  // a link has no store of its own, and its target is not ours to change
        return wanted == 0 ? TRUE : detail::Fail(ERROR_ACCESS_DENIED);
    const bool directory = S_ISDIR(st.st_mode);
    const DWORD storedWanted = directory ? wanted : wanted & ~FILE_ATTRIBUTE_READONLY;
    const DWORD current = detail::ReadStoredAttributes(host).bits;
    // Bits that others (file servers) keep in the same store stay as they are.
    const DWORD store = (current & ~detail::kStoredBits) | storedWanted;
    if (directory) {
        const int error = store == current ? 0 : WriteStore(host, store, st.st_mode);
        return error == 0 ? TRUE : detail::FailErrno(error);
    }
    const bool readOnly = (wanted & FILE_ATTRIBUTE_READONLY) != 0;
    const mode_t mode = (readOnly ? st.st_mode & ~mode_t{0222} : st.st_mode | S_IWUSR) & 07777;
    // The store of a file its owner may not write is written while the
    // owner may: clearing read-only comes first, setting it last.
    if (!readOnly && mode != (st.st_mode & 07777) && ::chmod(host.c_str(), mode) != 0)
        return detail::FailErrno(errno);
    if (store != current) {
        if (const int error = WriteStore(host, store, readOnly ? st.st_mode : mode))
            return detail::FailErrno(error);
    }
    if (readOnly && mode != (st.st_mode & 07777) && ::chmod(host.c_str(), mode) != 0)
        return detail::FailErrno(errno);
    return TRUE;
}

}  // namespace plat
