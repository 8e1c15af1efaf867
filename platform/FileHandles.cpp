// Open files: CreateFile and the calls on its handles.

#include "platform/FileApi.h"

#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HandleObject.h"

#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {

// Owns its descriptor: CloseHandle deletes the object and the destructor closes the descriptor, so
// it is closed exactly once. Copying is deleted so that no second object could close the same
// descriptor again.
class FileHandle final : public detail::HandleObject {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() override { ::close(m_fd); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// The range check relies on the dispositions being numbered one after another from CREATE_NEW to
// TRUNCATE_EXISTING, with OPEN_EXISTING and the others in between.
bool IsValidCreation(DWORD creation)
{
    return creation >= CREATE_NEW && creation <= TRUNCATE_EXISTING;
}

// Windows access and creation disposition to open(2) flags.
int OpenFlagsFor(DWORD access, DWORD creation)
{
    // Access with neither bit set still opens read-only, since open(2) has no "no access" mode.
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    // O_NONBLOCK keeps open(2) from hanging if the entry becomes a pipe after the stat check.
    // CreateFile clears the flag again once the descriptor is open.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    flags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    // OPEN_EXISTING adds no creation flags, so open(2) fails if the file is gone by then.
    default:
        return flags;
    }
}

// What may be opened: files, and directories for reading their times only.
// Pipes and devices are refused before open(2) could block or act on them.
DWORD CheckExisting(const struct stat& st, DWORD access, DWORD creation)
{
    // A directory may be opened only with OPEN_EXISTING and no write access, which is enough for
    // GetFileTime and GetFileSizeEx.
    if (S_ISDIR(st.st_mode))
        return creation == OPEN_EXISTING && (access & GENERIC_WRITE) == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;
    // O_EXCL would refuse the file too, but answering here keeps open(2) from running at all. The
    // O_EXCL flag still catches a file that appears after the stat.
    if (creation == CREATE_NEW)
        return ERROR_FILE_EXISTS;
    // Read-only is the owner's write bit; it refuses writing even where the
    // process could write (root), as the attribute does on Windows.
    const bool writes = (access & GENERIC_WRITE) != 0 || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    if (writes && (st.st_mode & S_IWUSR) == 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Yields -1 for any handle that FromHandle does not give back as a FileHandle. Every caller below
// turns that into ERROR_INVALID_HANDLE.
int FdOf(HANDLE handle)
{
    const auto* file = detail::FromHandle<FileHandle>(handle);
    return file == nullptr ? -1 : file->Fd();
}

struct timespec TimespecOf(const FILETIME* time)
{
    // A missing time becomes UTIME_OMIT, so futimens leaves that time as it is.
    if (time == nullptr)
        return {0, UTIME_OMIT};
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    UnixFromFileTime(*time, &seconds, &nanoseconds);
    return {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
}

}  // namespace

int detail::FileDescriptorOf(HANDLE handle)
{
    return FdOf(handle);
}

HANDLE detail::FileHandleOf(int fd)
{
    // The new handle takes ownership of `fd`; closing the handle closes it.
    return detail::ToHandle(new FileHandle(fd));
}

HANDLE CreateFile(const std::string& path, DWORD access, DWORD creation)
{
    std::string host;
    if (!detail::ResolvePath("CreateFile", path, &host))
        return INVALID_HANDLE_VALUE;
    // Opening to truncate without write access is refused as a bad parameter, before the path is
    // looked at.
    if (!IsValidCreation(creation) || (creation == TRUNCATE_EXISTING && (access & GENERIC_WRITE) == 0)) {
        detail::Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // stat follows symbolic links, so the checks apply to the link's target. On failure, errno is
    // read just below.
    const bool existed = ::stat(host.c_str(), &st) == 0;
    if (existed) {
        if (const DWORD refused = CheckExisting(st, access, creation)) {
            detail::Fail(refused);
            return INVALID_HANDLE_VALUE;
        }
    } else if (errno != ENOENT || creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) {
        // Reached when stat failed for a reason other than absence, or when the path is absent but
        // the disposition needs an existing file.
        detail::FailOnPath(errno, host);
        return INVALID_HANDLE_VALUE;
    }
    // New files get 0666 less the process's umask.
    const int fd = detail::RetryEintr([&] { return ::open(host.c_str(), OpenFlagsFor(access, creation), 0666); });
    if (fd < 0) {
        const int error = errno;
        // EEXIST here means a file appeared between the stat and the open under CREATE_NEW.
        if (error == EEXIST)
            detail::Fail(ERROR_FILE_EXISTS);
        else if (error == ENOENT)
            detail::Fail(ERROR_PATH_NOT_FOUND);
        else
            detail::FailErrno(error);
        return INVALID_HANDLE_VALUE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Windows reports an existing file that CREATE_ALWAYS or OPEN_ALWAYS opened.
    const bool reportsExisting = existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    // The last error is set on success as well: existing files opened by CREATE_ALWAYS or
    // OPEN_ALWAYS report ERROR_ALREADY_EXISTS, and every other success clears it.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return detail::ToHandle(new FileHandle(fd));
}

BOOL CloseHandle(HANDLE handle)
{
    // Any kind of handle object is accepted; the virtual destructor releases whatever it holds.
    auto* object = detail::FromHandle<detail::HandleObject>(handle);
    if (object == nullptr)
        return detail::Fail(ERROR_INVALID_HANDLE);
    delete object;
    return TRUE;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    DWORD done = 0;
    // Keeps reading until `toRead` bytes arrive or the end of file is reached. A read of 0 ends
    // the loop with TRUE and fewer bytes, for example 10 of 100 when only 10 remain.
    while (done < toRead) {
        const ssize_t n = detail::RetryEintr([&] { return ::read(fd, static_cast<char*>(buffer) + done, toRead - done); });
        if (n < 0) {
            // On failure the count still reports the bytes read before the error.
            if (read != nullptr)
                *read = done;
            // EBADF means the descriptor was opened write-only, which Windows reports as access
            // denied.
            return detail::Fail(errno == EBADF ? ERROR_ACCESS_DENIED : detail::ErrorFromErrno(errno));
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (read != nullptr)
        *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    DWORD done = 0;
    while (done < toWrite) {
        const ssize_t n =
            detail::RetryEintr([&] { return ::write(fd, static_cast<const char*>(buffer) + done, toWrite - done); });
        if (n < 0) {
            if (written != nullptr)
                *written = done;
            return detail::Fail(errno == EBADF ? ERROR_ACCESS_DENIED : detail::ErrorFromErrno(errno));
        }
        // Partial writes are resumed at the first byte not yet written, until all of `toWrite` is
        // done.
        done += static_cast<DWORD>(n);
    }
    if (written != nullptr)
        *written = done;
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LONGLONG* size)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return detail::FailErrno(errno);
    *size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LONGLONG distance, LONGLONG* newPosition, DWORD method)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    int whence = SEEK_SET;
    switch (method) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        return detail::Fail(ERROR_INVALID_PARAMETER);
    }
    // lseek refuses a resulting position below zero with EINVAL, which becomes the error here.
    const off_t position = ::lseek(fd, static_cast<off_t>(distance), whence);
    if (position < 0)
        return detail::FailErrno(errno);
    if (newPosition != nullptr)
        *newPosition = position;
    return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, detail::kEntryStatxMask, &st) != 0)
        return detail::FailErrno(errno);
    // The creation time comes from statx combined with the attributes stored on the file.
    if (creation != nullptr)
        *creation = detail::CreationTimeOf(st, detail::ReadStoredAttributes(fd));
    if (access != nullptr)
        *access = FileTimeFromUnix(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    if (write != nullptr)
        *write = FileTimeFromUnix(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write)
{
    const int fd = FdOf(file);
    if (fd < 0)
        return detail::Fail(ERROR_INVALID_HANDLE);
    // The creation time is written first; if that write fails, the access and write times are left
    // untouched.
    if (creation != nullptr) {
        if (const int error = detail::WriteCreationTime(fd, *creation))
            return detail::FailErrno(error);
    }
    const struct timespec times[2] = {TimespecOf(access), TimespecOf(write)};
    // futimens is skipped when both times are null; a single null time is passed as UTIME_OMIT.
    if ((access != nullptr || write != nullptr) && ::futimens(fd, times) != 0)
        return detail::FailErrno(errno);
    return TRUE;
}

}  // namespace plat
