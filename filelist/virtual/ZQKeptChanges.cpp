#include "filelist/virtual/ZQKeptChanges.h"

#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/TimeApi.h"

#include <cstdio>

namespace {

constexpr const char* kKeepingFolder = "書庫に戻せなかった変更";
// More keeping folders in one second than this for one archive name is no
// use the user could make of them.
constexpr int kMostInOneSecond = 999;

// " 20240305-090703": now, as a keeping folder's name ends.
std::string TimeStamp()
{
    plat::SYSTEMTIME now{};
    plat::GetLocalTime(&now);
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, " %04u%02u%02u-%02u%02u%02u", unsigned{now.wYear}, unsigned{now.wMonth},
                  unsigned{now.wDay}, unsigned{now.wHour}, unsigned{now.wMinute}, unsigned{now.wSecond});
    return stamp;
}

}  // namespace

ZQPath ZQKeptChanges::NewFolder(const std::string& archiveName)
{
    std::string base = ZQPath::SetPersonalDir().GetText();
    if (base.empty())
        base = plat::GetSpecialFolderPath(plat::CSIDL_PROFILE);
    if (base.empty())
        return ZQPath();
    const std::string parent = ZQPath::Join(base, kKeepingFolder);
    if (!CreateDirectoryTree(parent))
        return ZQPath();
    // The number goes after the time: one before the archive's extension
    // would name an archive that does not exist.
    const std::string name = archiveName + TimeStamp();
    for (int n = 1; n <= kMostInOneSecond; ++n) {
        const ZQPath folder(ZQPath::Join(parent, n == 1 ? name : name + "(" + std::to_string(n) + ")"));
        if (plat::CreateDirectory(folder))
            return folder;
        if (plat::GetLastError() != plat::ERROR_ALREADY_EXISTS)
            return ZQPath();
    }
    return ZQPath();
}

ZQPath ZQKeptChanges::Copy(const std::string& archiveName, const ZQPath& from, const std::vector<std::string>& names)
{
    const ZQPath folder = NewFolder(archiveName);
    if (folder.IsEmpty())
        return ZQPath();
    for (const std::string& name : names) {
        const ZQPath kept(ZQPath::Join(folder, name));
        if (!CreateDirectoryTree(kept.GetParent()) || !plat::CopyFile(ZQPath::Join(from, name), kept, plat::TRUE)) {
            RemoveTreeQuietly(folder);
            return ZQPath();
        }
    }
    return folder;
}

void ZQKeptChanges::TellNotPutBack(const std::string& archive, const std::string& why, const std::string& place)
{
    ThreadMessageBox("書庫 " + archive + " に変更を書き戻せませんでした。" + (why.empty() ? std::string() : "\n" + why) +
                         "\n変更したファイルは次のフォルダに残してあります:\n" + place,
                     "書庫の更新", MB_OK | MB_ICONERROR);
}
