/*
 * Builds a server's listing from the share names the platform reports for it, one directory item
 * per share, and reports an empty result as an unreachable path.
 */
#include "filelist/ZQNetServerFolders.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"

#include <utility>

std::unique_ptr<ZQFileList> ZQNetServerFolders::Clone() const
{
    auto copy = std::make_unique<ZQNetServerFolders>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQNetServerFolders::NewEmpty() const
{
    return std::make_unique<ZQNetServerFolders>();
}

bool ZQNetServerFolders::Read(const ZQPath& path)
{
    // The old items, cursor and paths are dropped before listing, so a failed read leaves an empty
    // list rather than the previous one.
    Clear();
    SetCursor(0);
    SetBusy(true);
    SetRealPath(path);
    SetPath(path);
    const std::vector<std::string> shares = plat::ListServerShares(path);
    for (const std::string& share : shares) {
        plat::WIN32_FIND_DATA record;
        // Only the directory attribute and the name are filled; the rest of the record keeps its
        // defaults.
        record.dwFileAttributes = plat::FILE_ATTRIBUTE_DIRECTORY;
        record.cFileName = share;
        std::unique_ptr<ZQFileItem> item = NewItem();
        item->SetFromFindData(std::move(record));
        AddItem(std::move(item));
    }
    // An unknown server and an unreachable network look alike here: no share
    // of the server is mounted.
    const plat::DWORD error = shares.empty() ? plat::ERROR_BAD_NETPATH : plat::ERROR_SUCCESS;
    // The result is stored before busy is cleared, and the error is also set as the thread's last
    // error for callers that check it after the false return.
    SetRead(true);
    SetLastReadError(error);
    SetBusy(false);
    plat::SetLastError(error);
    return error == plat::ERROR_SUCCESS;
}

std::string ZQNetServerFolders::GetDisplayPath() const
{
    return GetPath();
}
