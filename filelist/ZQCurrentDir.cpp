#include "filelist/ZQCurrentDir.h"

#include "workers/ZQDirectoryLocks.h"
#include "platform/FileApi.h"
#include "platform/Profile.h"
#include "platform/ShellFolders.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_mutex;
std::atomic<plat::DWORD> g_lastRememberError{0};

void RecordRefusal(plat::DWORD error)
{
    g_lastRememberError = error;
}

}  // namespace

ZQCurrentDir::ZQCurrentDir()
{
    Resize(kDriveCount);
}

ZQCurrentDir& ZQCurrentDir::Table()
{
    static ZQCurrentDir table;
    return table;
}

void ZQCurrentDir::Init()
{
    std::lock_guard lock(g_mutex);
    Table().m_strings.assign(kDriveCount, std::string());
}

// A drive never visited stays empty rather than taking its root: the
// drive of the process's current directory then starts there (a program
// started in a terminal opens where the terminal is), and every other
// drive still starts at its root (GetDriveDir).
void ZQCurrentDir::LoadAll()
{
    std::lock_guard lock(g_mutex);
    for (int drive = 0; drive < kDriveCount; ++drive)
        Table().m_strings[drive] = plat::GetProfileString(kSection, DriveKey(drive));
}

bool ZQCurrentDir::SaveAll()
{
    std::lock_guard lock(g_mutex);
    bool saved = true;
    for (int drive = 0; drive < kDriveCount; ++drive)
        saved = plat::WriteProfileString(kSection, DriveKey(drive), Table().m_strings[drive]) && saved;
    return saved;
}

bool ZQCurrentDir::SetDriveDir(int drive, const std::string& dir)
{
    if (!IsDrive(drive))
        return false;
    std::lock_guard lock(g_mutex);
    Table().m_strings[drive] = dir;
    return true;
}

bool ZQCurrentDir::RememberDir(const ZQPath& path)
{
    ZQPath existing = path;
    existing.ClimbToExistingDir();
    if (!existing.Exists()) {
        RecordRefusal(existing.GetLastError());
        return false;
    }
    // Asked without holding the table's mutex, so that the lock table's
    // own lock is never taken inside ours.
    if (ZQDirectoryLocks::Instance().ConflictLevel(path) >= ZQDirectoryLocks::kExclusive) {
        RecordRefusal(plat::ERROR_ACCESS_DENIED);
        return false;
    }
    SetDriveDir(path.GetDriveIndex(), path.GetText());
    return true;
}

ZQPath ZQCurrentDir::GetProcessDir()
{
    ZQPath current = plat::GetCurrentDirectory();
    if (current.IsEmpty())
        current = plat::GetRemovedCurrentDirectory();
    if (current.IsEmpty())
        current = plat::GetSpecialFolderPath(plat::CSIDL_PROFILE);
    return current;
}

ZQPath ZQCurrentDir::GetCurrentDir()
{
    const ZQPath current = GetProcessDir();
    const int drive = current.GetDriveIndex();
    if (!IsDrive(drive))
        return current;
    std::lock_guard lock(g_mutex);
    std::string& remembered = Table().m_strings[drive];
    if (remembered.empty())
        remembered = current.GetText();
    return remembered;
}

ZQPath ZQCurrentDir::GetDriveDir(int drive)
{
    if (!IsDrive(drive))
        return ZQPath();
    std::lock_guard lock(g_mutex);
    const ZQPath remembered = Table().m_strings[drive];
    return remembered.GetDriveIndex() == drive ? remembered : ZQPath(drive);
}

plat::DWORD ZQCurrentDir::GetLastRememberError()
{
    return g_lastRememberError;
}

std::string ZQCurrentDir::DriveKey(int drive)
{
    return {static_cast<char>('A' + drive), ':'};
}
