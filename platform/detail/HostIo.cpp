/*
 * Helpers for the files plat keeps itself: whole-file reads and atomic rewrites.
 * WriteFileAtomically runs ResolveTarget, CreateTempBeside, FillTemp, rename and SyncFolder in
 * that order, and the old file is replaced only by the rename. The temp-name counter and the
 * cached umask are the only state kept between calls.
 */
#include "platform/detail/HostIo.h"

#include "platform/detail/Errors.h"
#include "platform/detail/PartFile.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat::detail {
namespace {

// The suffix combines pid, a per-process counter and a steady-clock tick, e.g.
// ".zqy-412-3-1f4a..." for pid 412 and count 3, so that concurrent threads and processes pick
// different names.
std::string TempName(const std::string& hostPath)
{
    static std::atomic<unsigned> counter{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".zqy-%d-%u-%llx", static_cast<int>(::getpid()), counter++,
                  static_cast<unsigned long long>(tick));
    const auto slash = hostPath.rfind('/');
    const std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    return FolderOf(hostPath) + "/" + HiddenNameWith(base, suffix);
}

// An existing target passes on its mode bits, setuid, setgid and sticky included; a new target
// keeps the mode the temp file was created with. The fsync comes before the rename so that the
// rename never puts unflushed data in place.
int FillTemp(int fd, const std::string& hostPath, const std::string& contents)
{
    struct stat old {};
    if (::stat(hostPath.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return errno;
    if (const int error = WriteAll(fd, contents))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

}  // namespace

// "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
std::string FolderOf(const std::string& hostPath)
{
    const auto slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

void SyncFolder(const std::string& hostFolder)
{
    const int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// realpath follows the whole chain of links; when it fails, for example on a dangling link, the
// link's own path is returned.
std::string ResolveTarget(const std::string& hostPath)
{
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return hostPath;
    char resolved[PATH_MAX];
    if (::realpath(hostPath.c_str(), resolved) == nullptr)
        return hostPath;
    return resolved;
}

// write may take only part of the buffer, so `done` moves ahead by what each call wrote. On an
// error the bytes already written stay in the file.
int WriteAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = RetryEintr([&] { return ::write(fd, contents.data() + done, contents.size() - done); });
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Parents are made before children: "/a/b/c" with only "/a" present makes /a/b and then /a/b/c,
// each 0700. Folders that already exist keep their mode.
int MakePrivateFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (folder != "/") {
        if (const int error = MakePrivateFolders(FolderOf(folder)))
            return error;
    }
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

int CreateTempBeside(const std::string& hostPath, unsigned mode, std::string* tempPath)
{
    // Only a name clash (EEXIST) leads to another name; any other error returns at once with errno
    // set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = TempName(hostPath);
        const int fd = RetryEintr([&] {
            return ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        });
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int WriteFileAtomically(const std::string& hostPath, const std::string& contents)
{
    const std::string target = ResolveTarget(hostPath);
    std::string temp;
    const int fd = CreateTempBeside(target, 0666, &temp);
    if (fd < 0)
        return errno;
    int error = FillTemp(fd, target, contents);
    // A close error is kept only when no earlier step failed, so the first failure's errno is what
    // the caller gets.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(FolderOf(target));
    return 0;
}

unsigned ProcessUmask()
{
    // Computed once, on first use. "Umask:\t0022" is read as octal after its six-character prefix;
    // without that line, 022 is used.
    static const unsigned mask = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Umask:", 0) == 0)
                return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
        return 022u;
    }();
    return mask;
}

int ReadWholeFile(const std::string& hostPath, std::string* out)
{
    const int fd = RetryEintr([&] { return ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return errno;
    std::string data;
    struct stat st {};
    // The size is only a hint for the reservation: reading goes on until read returns 0, so files
    // whose size shows as 0 are still read in full.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = RetryEintr([&] { return ::read(fd, buffer, sizeof buffer); });
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    *out = std::move(data);
    return 0;
}

}  // namespace plat::detail
