#include "workers/ZQSendToFolder.h"

#include "platform/FindApi.h"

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
    const plat::HANDLE find = plat::FindFirstFile(ZQPath::Join(folder, "*.*"), &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(data.cFileName);
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    return names;
}
