#pragma once
// The registry tree of one store file, kept in memory and shared with the
// other processes that use the same file.
//
// Each Read or Write first compares the file with the one last read
// (path, device, inode, size, change and modification times) and reads it
// again when it differs. A Write runs under an exclusive flock of the lock
// file beside it ("hkcu.reg.lock"), so that two processes never lose each
// other's changes, and saves the whole tree as a settings file is
// rewritten (SettingsIo.h); a read never waits on what stands in the
// file's place. What a file that
// could not be read whole (lines not understood, or nothing at all) held is
// kept in a copy of its own (KeepCopyOnHost) before the first save over it.
// The callbacks run under the store's mutex and must not call the store.
// Not for use outside platform/.

#include "platform/WinTypes.h"
#include "platform/detail/RegKey.h"

#include <functional>
#include <mutex>
#include <string>

namespace plat::detail {

class RegStore {
public:
    /// A store over the host file that `locate` names; it is asked again at
    /// every call, so a changed environment moves the store.
    explicit RegStore(std::function<std::string()> locate);
    RegStore(const RegStore&) = delete;
    RegStore& operator=(const RegStore&) = delete;

    /// The process's store over the user's file.
    static RegStore& ForUser();
    /// $XDG_CONFIG_HOME/vmr/hkcu.reg; an unset or relative XDG_CONFIG_HOME
    /// counts as $HOME/.config.
    static std::string UserFilePath();

    /// Runs `read` on the current tree and returns its answer, or the error
    /// of reading the file.
    LONG Read(const std::function<LONG(const RegKey& root)>& read);

    /// Runs `write` on the current tree under the file lock; when it answers
    /// ERROR_SUCCESS and says it changed something, saves the tree. A failed
    /// save gives its error and drops the change.
    LONG Write(const std::function<LONG(RegKey& root, bool* changed)>& write);

    /// The contract of RegCheckStore; `keptAside` gets the host path.
    LONG Check(std::string* keptAside);

private:
    struct Stamp {
        std::string path;
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };

    /// Makes the file's folder, takes the file lock and reads the file
    /// again when it changed; then runs `work` under the lock.
    LONG UnderFileLock(const std::string& path, const std::function<LONG()>& work);
    LONG Refresh(const std::string& path);
    /// Saves the tree; `keptAside` (may be null) gets the copy kept of a
    /// damaged file first, or stays as it is when there was none.
    LONG Save(const std::string& path, std::string* keptAside);
    static int StampOf(const std::string& path, Stamp* stamp);

    std::function<std::string()> m_locate;
    std::mutex m_mutex;
    bool m_loaded = false;
    Stamp m_stamp;
    RegKey m_root;
    std::string m_damagedText;  // the file as read, while it could not be read whole
    bool m_damaged = false;
};

}  // namespace plat::detail
