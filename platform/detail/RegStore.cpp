#include "platform/detail/RegStore.h"

#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/HostIo.h"
#include "platform/detail/KeptNames.h"
#include "platform/detail/RegFile.h"
#include "platform/detail/SettingsIo.h"
#include "platform/SettingsFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat::detail {
namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return {};
}

long long Nanoseconds(const struct timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

/// An exclusive flock on a lock file, held for the object's life.
class FileLock {
public:
    explicit FileLock(const std::string& path)
    {
        m_fd = RetryEintr([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); });
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        if (RetryEintr([&] { return ::flock(m_fd, LOCK_EX); }) != 0)
            m_error = errno;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

LONG FromErrno(int error)
{
    return static_cast<LONG>(ErrorFromErrno(error));
}

}  // namespace

RegStore::RegStore(std::function<std::string()> locate) : m_locate(std::move(locate)) {}

RegStore& RegStore::ForUser()
{
    // Never destroyed, so that settings written while other statics are
    // torn down at exit still reach a live store.
    static RegStore* const store = new RegStore(&RegStore::UserFilePath);
    return *store;
}

std::string RegStore::UserFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
    return base + "/vmr/hkcu.reg";
}

LONG RegStore::Read(const std::function<LONG(const RegKey& root)>& read)
{
    std::lock_guard lock(m_mutex);
    if (const LONG error = Refresh(m_locate()))
        return error;
    return read(m_root);
}

LONG RegStore::Write(const std::function<LONG(RegKey& root, bool* changed)>& write)
{
    std::lock_guard lock(m_mutex);
    const std::string path = m_locate();
    return UnderFileLock(path, [&] {
        bool changed = false;
        const LONG result = write(m_root, &changed);
        if (result != static_cast<LONG>(ERROR_SUCCESS) || !changed)
            return result;
        return Save(path, nullptr);
    });
}

LONG RegStore::UnderFileLock(const std::string& path, const std::function<LONG()>& work)
{
    if (const int error = MakePrivateFolders(FolderOf(path)))
        return FromErrno(error);
    FileLock fileLock(path + ".lock");
    if (fileLock.Error() != 0)
        return FromErrno(fileLock.Error());
    if (const LONG error = Refresh(path))
        return error;
    return work();
}

LONG RegStore::Check(std::string* keptAside)
{
    std::lock_guard lock(m_mutex);
    keptAside->clear();
    const std::string path = m_locate();
    // Nothing could ever be read from or saved over a folder, a pipe or a
    // device in the file's place, nor read from a file of that size.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxSettingsFileSize)) {
        if (const DWORD error = MoveAsideOnHost(path, keptAside))
            return static_cast<LONG>(error);
        m_loaded = false;
    }
    return UnderFileLock(path, [&] {
        if (m_damaged && m_stamp.exists) {
            if (const LONG error = Save(path, keptAside))
                return error;
        }
        return static_cast<LONG>(CheckSettingsWritableOnHost(path));
    });
}

int RegStore::StampOf(const std::string& path, Stamp* stamp)
{
    *stamp = Stamp{};
    stamp->path = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    stamp->exists = true;
    stamp->device = st.st_dev;
    stamp->inode = st.st_ino;
    stamp->size = static_cast<unsigned long long>(st.st_size);
    stamp->modified = Nanoseconds(st.st_mtim);
    stamp->changed = Nanoseconds(st.st_ctim);
    return 0;
}

// The stamp is taken before the file is read, so what is read is never
// older than the stamp; a change during the read only causes one more read.
LONG RegStore::Refresh(const std::string& path)
{
    Stamp now;
    if (const int error = StampOf(path, &now))
        return FromErrno(error);
    if (m_loaded && now == m_stamp)
        return ERROR_SUCCESS;
    std::string text;
    if (now.exists) {
        const DWORD error = ReadSettingsOnHost(path, kMaxSettingsFileSize, &text);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            StampOf(path, &now);
        else if (error != ERROR_SUCCESS)
            return static_cast<LONG>(error);
    }
    RegFileContents contents = ParseRegFile(text);
    m_root = std::move(contents.root);
    // The file is only ever replaced whole, so an empty one was cut short.
    m_damaged = contents.damaged || (now.exists && text.empty());
    m_damagedText = m_damaged ? std::move(text) : std::string();
    m_stamp = std::move(now);
    m_loaded = true;
    return ERROR_SUCCESS;
}

// A failed save drops the tree, so the next call reads the file again and
// the change that could not be saved is gone rather than half there.
LONG RegStore::Save(const std::string& path, std::string* keptAside)
{
    if (m_damaged && m_stamp.exists) {
        std::string kept;
        if (const DWORD error = KeepCopyOnHost(path, m_damagedText, &kept)) {
            m_loaded = false;
            return static_cast<LONG>(error);
        }
        if (keptAside)
            *keptAside = kept;
    }
    if (const DWORD error = WriteSettingsOnHost(path, FormatRegFile(m_root))) {
        m_loaded = false;
        return static_cast<LONG>(error);
    }
    m_damaged = false;
    m_damagedText.clear();
    if (StampOf(path, &m_stamp) != 0 || !m_stamp.exists)
        m_loaded = false;
    return ERROR_SUCCESS;
}

}  // namespace plat::detail
