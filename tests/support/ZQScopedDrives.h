#pragma once
// Maps drive letters to host folders for one test through ZQY_DRIVES
// ("T=/tmp/x;U=/dev/shm/y:FAT32") and restores the previous table after.

#include <string>
#include <utility>
#include <vector>

class ZQScopedDrives {
public:
    /// Each entry: a letter and a host folder, optionally followed by
    /// ":NAME" to declare the file-system name.
    explicit ZQScopedDrives(const std::vector<std::pair<char, std::string>>& drives);
    ~ZQScopedDrives();
    ZQScopedDrives(const ZQScopedDrives&) = delete;
    ZQScopedDrives& operator=(const ZQScopedDrives&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// Gives one test a private HOME and XDG folders (config, data, cache,
// runtime, documents, templates), deleted after it, and restores the old values.
class ZQPrivateHome {
public:
    ZQPrivateHome();
    ~ZQPrivateHome();
    ZQPrivateHome(const ZQPrivateHome&) = delete;
    ZQPrivateHome& operator=(const ZQPrivateHome&) = delete;

    /// The host path of the private home folder.
    const std::string& Home() const { return m_home; }

private:
    std::string m_home;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;
};
