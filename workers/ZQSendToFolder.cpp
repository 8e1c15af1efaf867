/*
 * Lists the files of the send-to folder and keeps, process-wide under one mutex, the listing a
 * menu last showed, so that ShownEntry resolves an index against that kept listing rather than
 * against the folder as it is now.
 */
#include "workers/ZQSendToFolder.h"

#include "common/ZQFindHandle.h"

#include <mutex>
#include <optional>

namespace {

std::mutex g_lock;
// Empty until the first KeepShown; ShownEntry copies it under the lock and reads the copy outside
// it.
std::optional<std::vector<std::string>> g_shown;

}  // namespace

ZQPath ZQSendToFolder::GetFolder()
{
    return ZQPath::SetSendToDir();
}

std::vector<std::string> ZQSendToFolder::ListEntries()
{
    std::vector<std::string> names;
    const ZQPath folder = GetFolder();
    if (folder.IsEmpty())
        return names;
    plat::WIN32_FIND_DATA data;
    const ZQFindHandle find(ZQPath::Join(folder, "*.*"), data);
    if (!find.IsValid())
        return names;
    do {
        if ((data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(data.cFileName);
    } while (find.Next(data));
    return names;
}

void ZQSendToFolder::KeepShown(const std::vector<std::string>& entries)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_shown = entries;
}

std::string ZQSendToFolder::ShownEntry(int index)
{
    std::vector<std::string> entries;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_shown)
            entries = *g_shown;
    }
    // A kept listing that is empty falls back to a fresh listing too.
    if (entries.empty())
        entries = ListEntries();
    // For a listing of three names, index -1 or 3 gives "".
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return {};
    return entries[static_cast<std::size_t>(index)];
}
