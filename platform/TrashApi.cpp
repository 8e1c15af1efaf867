/*
 * Moves a file or directory into a trash folder in the freedesktop.org layout: files/<name> holds
 * the entry, and info/<name>.trashinfo holds its original path and deletion date. LocateEntry
 * resolves the path and its device. FindTrash then picks the home trash under the data home when
 * that is on the same device; otherwise it picks a trash at the top of the entry's volume, either
 * .Trash/<uid> under a sticky .Trash or else .Trash-<uid>. PrepareTrash makes files and info.
 * PlaceInTrash claims an info name first and only then renames the entry, so the move never leaves
 * the volume. GetTrashFolder runs only the lookup.
 */
#include "platform/TrashApi.h"

#include "platform/LastError.h"
#include "platform/UnicodeApi.h"
#include "platform/VolumeMount.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::size_t kLongestBaseName = 200;

// Examples: "a/b" gives "a", "/a" gives "/", and "a" gives ".". A trailing slash is not handled
// here, which is why LocateEntry strips it.
std::string ParentOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string BaseNameOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// The device of `hostPath`, or of its nearest existing ancestor.
bool DeviceOfNearest(std::string hostPath, dev_t* device)
{
    for (;;) {
        struct stat st {};
        if (::stat(hostPath.c_str(), &st) == 0) {
            *device = st.st_dev;
            return true;
        }
        if (hostPath == "/" || hostPath.empty())
            return false;
        hostPath = ParentOf(hostPath);
    }
}

// Relative values are ignored. An empty result means there is no home trash, and FindTrash falls
// back to the volume trash.
std::string DataHome()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

// The highest directory above `hostPath` on the same device: its volume's top.
std::string TopDirectoryOf(const std::string& hostPath, dev_t device)
{
    // The search starts at the parent. LocateEntry has already checked that the parent is on the
    // entry's device, and the climb stops at the first ancestor on another device or one that
    // cannot be stat'ed.
    std::string top = ParentOf(hostPath);
    while (top != "/") {
        const std::string up = ParentOf(top);
        struct stat st {};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// A directory of our own: made when missing (0700), never a link, owned by us.
DWORD EnsurePrivateDirectory(const std::string& hostPath)
{
    // An existing directory is accepted without checking its mode. lstat makes a symlink fail
    // S_ISDIR, so a link planted at this path gives ERROR_ACCESS_DENIED.
    if (::mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST)
        return detail::ErrorFromErrno(errno);
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) != 0)
        return detail::ErrorFromErrno(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Every missing level of `hostPath` (the home trash may be the first use of
// ~/.local/share); the last level must be a private directory.
DWORD EnsureDirectoryWithParents(const std::string& hostPath)
{
    struct stat st {};
    const std::string parent = ParentOf(hostPath);
    // The recursion ends at an existing parent or at "/", whose ParentOf is itself. Each level it
    // creates goes through EnsurePrivateDirectory, so each one is 0700 and owned by us.
    if (parent != hostPath && ::stat(parent.c_str(), &st) != 0) {
        if (const DWORD error = EnsureDirectoryWithParents(parent))
            return error;
    }
    return EnsurePrivateDirectory(hostPath);
}

bool IsAdminTrash(const std::string& hostPath)
{
    struct stat st {};
    // The shared .Trash counts only when it is a real directory, not a link, and has the sticky
    // bit set.
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

struct TrashPlace {
    std::string folder;
    /// Non-empty for a volume's own trash: paths are recorded relative to it.
    std::string top;
};

DWORD FindTrash(const std::string& hostEntry, dev_t device, TrashPlace* place)
{
    const std::string dataHome = DataHome();
    dev_t homeDevice = 0;
    // The home trash is used only on the entry's own device, so the rename in PlaceInTrash never
    // crosses volumes.
    if (!dataHome.empty() && DeviceOfNearest(dataHome, &homeDevice) && homeDevice == device) {
        place->folder = dataHome + "/Trash";
        place->top.clear();
        return EnsureDirectoryWithParents(place->folder);
    }
    place->top = TopDirectoryOf(hostEntry, device);
    // At the root, the prefix is empty so that paths read "/.Trash" and not "//.Trash".
    const std::string topPrefix = place->top == "/" ? std::string() : place->top;
    const std::string uid = std::to_string(::getuid());
    if (IsAdminTrash(topPrefix + "/.Trash")) {
        place->folder = topPrefix + "/.Trash/" + uid;
        // When the per-user folder under .Trash cannot be made or is not ours, the code falls back
        // to .Trash-<uid>.
        if (EnsurePrivateDirectory(place->folder) == ERROR_SUCCESS)
            return ERROR_SUCCESS;
    }
    place->folder = topPrefix + "/.Trash-" + uid;
    return EnsurePrivateDirectory(place->folder);
}

DWORD PrepareTrash(const TrashPlace& place)
{
    if (const DWORD error = EnsurePrivateDirectory(place.folder + "/files"))
        return error;
    return EnsurePrivateDirectory(place.folder + "/info");
}

// The path as a trashinfo "Path=" value: percent-encoded bytes, "/" kept.
std::string EncodePath(const std::string& path)
{
    // Example: "my file" becomes "my%20file".
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

// The deletion date is local time to the second, with no zone, as the trashinfo format expects.
std::string InfoText(const std::string& recordedPath)
{
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EncodePath(recordedPath) + "\nDeletionDate=" + date + "\n";
}

// A name short enough for "name.N.trashinfo", cut on a character boundary.
std::string TrashBaseName(const std::string& hostEntry)
{
    std::string base = BaseNameOf(hostEntry);
    base.resize(Utf8PrefixLength(base, kLongestBaseName));
    return base;
}

// Creates info/<name>.trashinfo exclusively: 0 done, EEXIST taken, or an errno.
int WriteInfo(const std::string& infoPath, const std::string& text)
{
    // O_EXCL claims the name atomically, so two processes trashing entries with the same name
    // cannot share an info file. O_NOFOLLOW refuses a symlink left at that name.
    const int fd = detail::RetryEintr(
        [&] { return ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600); });
    if (fd < 0)
        return errno;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = detail::RetryEintr([&] { return ::write(fd, text.data() + done, text.size() - done); });
        // A partly written info file is removed so the name is free again.
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(infoPath.c_str());
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(infoPath.c_str());
        return error;
    }
    return 0;
}

BOOL PlaceInTrash(const std::string& hostEntry, const TrashPlace& place)
{
    // The home trash records the absolute path, and a volume trash records it relative to its top.
    // Example: top "/mnt/usb" and entry "/mnt/usb/a/b" give "a/b"; top "/" and "/x" give "x".
    const std::string recorded = place.top.empty()  ? hostEntry
                                 : place.top == "/" ? hostEntry.substr(1)
                                                    : hostEntry.substr(place.top.size() + 1);
    const std::string text = InfoText(recorded);
    const std::string base = TrashBaseName(hostEntry);
    // Names are tried as base, base.2, base.3, and so on. The info file is claimed before the
    // rename, and when RENAME_NOREPLACE finds files/<name> already taken, that info file is
    // removed and the next number is tried.
    for (int n = 1; n < 100000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string info = place.folder + "/info/" + name + ".trashinfo";
        const int written = WriteInfo(info, text);
        if (written == EEXIST)
            continue;
        if (written != 0)
            return detail::FailErrno(written);
        const std::string target = place.folder + "/files/" + name;
        if (::renameat2(AT_FDCWD, hostEntry.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return TRUE;
        const int error = errno;
        ::unlink(info.c_str());
        if (error != EEXIST)
            return detail::FailErrno(error);
    }
    return detail::Fail(ERROR_ALREADY_EXISTS);
}

// The host entry and its device; refuses a volume's top and the root.
bool LocateEntry(const char* call, const std::string& path, std::string* hostEntry, dev_t* device)
{
    // Trailing slashes are stripped, so "/a/b/" names b. lstat makes a symlink be trashed itself,
    // not its target. A parent on another device means the entry is a mount point, which is
    // refused.
    if (!detail::ResolvePath(call, path, hostEntry))
        return false;
    while (hostEntry->size() > 1 && hostEntry->back() == '/')
        hostEntry->pop_back();
    struct stat st {};
    if (::lstat(hostEntry->c_str(), &st) != 0)
        return detail::FailOnPath(errno, *hostEntry);
    struct stat parent {};
    if (*hostEntry == "/" || ::stat(ParentOf(*hostEntry).c_str(), &parent) != 0 || parent.st_dev != st.st_dev)
        return detail::Fail(ERROR_ACCESS_DENIED);
    *device = st.st_dev;
    return true;
}

}  // namespace

BOOL MoveToTrash(const std::string& path)
{
    std::string hostEntry;
    dev_t device = 0;
    if (!LocateEntry("MoveToTrash", path, &hostEntry, &device))
        return FALSE;
    // The rename would take the mounted volume along, and emptying the
    // trash would then delete its files.
    if (!FindMountPointInside(path).empty())
        return detail::Fail(ERROR_REPARSE_POINT_ENCOUNTERED);
    // The folder must be ready before any name is claimed in it.
    TrashPlace place;
    DWORD error = FindTrash(hostEntry, device, &place);
    if (error == ERROR_SUCCESS)
        error = PrepareTrash(place);
    if (error != ERROR_SUCCESS)
        return detail::Fail(error);
    return PlaceInTrash(hostEntry, place);
}

// This may create the trash folder itself, but not its files and info subfolders. It returns an
// empty string on failure, with the last error set.
std::string GetTrashFolder(const std::string& path)
{
    std::string hostEntry;
    dev_t device = 0;
    if (!LocateEntry("GetTrashFolder", path, &hostEntry, &device))
        return {};
    TrashPlace place;
    if (const DWORD error = FindTrash(hostEntry, device, &place)) {
        detail::Fail(error);
        return {};
    }
    return place.folder;
}

}  // namespace plat
