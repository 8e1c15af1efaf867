#include "common/ZQTempDir.h"

#include "common/ZQFileUtil.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kBusyRetries = 200;

/// A new empty file prefix + number + ".tmp" in `dir`, retrying while the
/// folder answers as busy (access denied); empty on failure.
std::string ReserveName(const std::string& dir, const std::string& prefix)
{
    for (int retry = 0;; ++retry) {
        std::string name = plat::GetTempFileName(dir, prefix);
        if (!name.empty() || plat::GetLastError() != plat::ERROR_ACCESS_DENIED || retry == kBusyRetries)
            return name;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

bool MakeTempFileName(const std::string& directory, const std::string& prefix,
                      const std::string& extension, ZQPath& name)
{
    const std::string dir = directory.empty() ? plat::GetTempPath() : directory;
    if (dir.empty())
        return false;
    const std::string reserved = ReserveName(dir, prefix);
    if (reserved.empty())
        return false;
    if (extension.empty()) {
        name = reserved;
        return true;
    }
    // The number stays reserved by the ".tmp" file until the name with the
    // extension has been created exclusively beside it.
    ZQPath withExtension(reserved);
    withExtension.RemoveExtension();
    withExtension.AddExtension(extension);
    plat::HANDLE file = plat::CreateFile(withExtension, plat::GENERIC_WRITE, plat::CREATE_NEW);
    plat::DeleteFile(reserved);
    if (file == plat::INVALID_HANDLE_VALUE)
        return false;
    plat::CloseHandle(file);
    name = withExtension;
    return true;
}

bool MakeTempDirectory(const std::string& directory, const std::string& prefix, ZQPath& path)
{
    ZQPath reserved;
    if (!MakeTempFileName(directory, prefix, "", reserved))
        return false;
    // The folder takes the reserved file's name; creating a folder is
    // exclusive in itself, so a name taken meanwhile fails rather than
    // being shared.
    plat::DeleteFile(reserved);
    if (!plat::CreateDirectory(reserved))
        return false;
    path = reserved;
    return true;
}

ZQTempDir::ZQTempDir()
{
    MakeTempDirectory("", "ZQT", m_path);
}

ZQTempDir::~ZQTempDir()
{
    if (m_path.IsEmpty() || m_keep)
        return;
    try {
        if (m_path.Contains(plat::GetCurrentDirectory()))
            plat::SetCurrentDirectory(m_path.GetParent());
        RemoveTreeQuietly(m_path);
    } catch (...) {
        // Nothing may leave a destructor; what could not be removed stays.
    }
    m_path = "";
}
