#include "workers/ZQSendToFolder.h"

#include "common/ZQFindHandle.h"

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
