/*
 * Walks a folder tree depth first on the calling thread: each folder is announced, listed with the
 * pattern for matches, then listed with "*.*" for subfolders to recurse into. Before every name,
 * Stopped blocks while paused and reports an abort, and a true result unwinds every level at once.
 * The pause state lives under the gate mutex with a condition variable that Abort and Resume wake.
 */
#include "vexfind/core/ZQSearchWalk.h"

#include "common/ZQPath.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"

#include <utility>

namespace {

/// A find handle closed on every way out of a listing.
class FindHandle {
public:
    FindHandle(const std::string& pattern, plat::WIN32_FIND_DATA* data)
        : m_handle(plat::FindFirstFile(pattern, data))
    {
    }
    ~FindHandle()
    {
        if (IsOpen())
            plat::FindClose(m_handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    bool IsOpen() const { return m_handle != plat::INVALID_HANDLE_VALUE; }
    bool Next(plat::WIN32_FIND_DATA* data) { return plat::FindNextFile(m_handle, data) != 0; }

private:
    plat::HANDLE m_handle;
};

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

/// A folder the walk goes into: a real directory, not a link to one and not
/// another volume's mount point (both carry the reparse-point attribute).
bool IsFolderToEnter(const plat::WIN32_FIND_DATA& data)
{
    return (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (data.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) == 0 && !IsDotEntry(data.cFileName);
}

}  // namespace

ZQSearchWalk::ZQSearchWalk(std::string pattern, bool subfolders, Found found, Entering entering)
    : m_pattern(std::move(pattern)), m_subfolders(subfolders), m_found(std::move(found)),
      m_entering(std::move(entering))
{
}

bool ZQSearchWalk::IsNamePattern(const std::string& pattern)
{
    // Both separators of the program's grammar reach another folder, and a
    // colon another drive.
    return !pattern.empty() && pattern.find_first_of("\\/:") == std::string::npos;
}

bool ZQSearchWalk::Run(const std::string& folder)
{
    // A pattern with a separator or colon ends the walk before any folder is entered, so neither
    // callback runs and false is returned.
    if (!IsNamePattern(m_pattern))
        return false;
    return Walk(folder);
}

void ZQSearchWalk::Abort()
{
    std::lock_guard lock(m_gate);
    m_abort = true;
    m_resumed.notify_all();
}

void ZQSearchWalk::Pause()
{
    std::lock_guard lock(m_gate);
    m_paused = true;
}

void ZQSearchWalk::Resume()
{
    std::lock_guard lock(m_gate);
    m_paused = false;
    m_resumed.notify_all();
}

bool ZQSearchWalk::IsHeld() const
{
    std::lock_guard lock(m_gate);
    return m_held;
}

bool ZQSearchWalk::Stopped()
{
    std::unique_lock lock(m_gate);
    // held is true only while this call waits paused and not aborted, and is cleared once the wait
    // ends.
    m_held = m_paused && !m_abort;
    m_resumed.wait(lock, [this] { return !m_paused || m_abort; });
    m_held = false;
    return m_abort;
}

bool ZQSearchWalk::Walk(const std::string& folder)
{
    m_entering(folder);
    bool listed = true;
    if (FindMatches(folder, listed))
        return true;
    // Subfolders are walked only when the folder could be listed; an aborted matches phase returns
    // true before reaching them.
    return listed && m_subfolders && WalkSubfolders(folder);
}

bool ZQSearchWalk::FindMatches(const std::string& folder, bool& listed)
{
    plat::WIN32_FIND_DATA data;
    FindHandle find(ZQPath::Join(folder, m_pattern), &data);
    // The error is read right after the first find call, before other calls can change the last
    // error.
    const plat::DWORD error = find.IsOpen() ? plat::ERROR_SUCCESS : plat::GetLastError();
    // Nothing matching, or a folder gone since it was listed, is no news.
    if (error != plat::ERROR_SUCCESS && error != plat::ERROR_FILE_NOT_FOUND && error != plat::ERROR_PATH_NOT_FOUND) {
        listed = false;
        m_unreadable.push_back(folder);
    }
    // A handle that failed to open ends the loop at once; the constructor fills the first entry,
    // Next the later ones.
    for (bool more = find.IsOpen(); more; more = find.Next(&data)) {
        if (Stopped())
            return true;
        if (!IsDotEntry(data.cFileName))
            m_found(ZQPath::Join(folder, data.cFileName));
    }
    return false;
}

bool ZQSearchWalk::WalkSubfolders(const std::string& folder)
{
    plat::WIN32_FIND_DATA data;
    FindHandle find(ZQPath::Join(folder, "*.*"), &data);
    for (bool more = find.IsOpen(); more; more = find.Next(&data)) {
        if (Stopped())
            return true;
        // Recursion returns true only on abort, which ends this loop too; a finished subtree
        // returns false and the listing goes on.
        if (IsFolderToEnter(data) && Walk(ZQPath::Join(folder, data.cFileName)))
            return true;
    }
    return false;
}
