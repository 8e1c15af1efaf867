#include "operations/detail/ZQEntryChecks.h"

#include "platform/FileApi.h"

namespace zqoperations::detail {

plat::DWORD AttributesOf(const std::string& path)
{
    return plat::GetFileAttributes(path);
}

bool EntryExists(const std::string& path)
{
    return AttributesOf(path) != plat::INVALID_FILE_ATTRIBUTES;
}

bool IsDirectoryEntry(plat::DWORD attributes)
{
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDirectoryLink(plat::DWORD attributes)
{
    constexpr plat::DWORD kLink = plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

bool IsSameEntry(const std::string& a, const std::string& b)
{
    return plat::IsSameEntry(a, b);
}

bool LiesInside(const ZQPath& path, const ZQPath& dir)
{
    plat::FileIdentity target;
    if (!plat::GetFileIdentity(dir, &target))
        return false;
    ZQPath level = path;
    level.RemoveTrailingBackslash();
    for (;;) {
        plat::FileIdentity identity;
        if (plat::GetFileIdentity(level, &identity) && identity == target)
            return true;
        if (level.IsRoot() || level.IsEmpty())
            return false;
        const ZQPath parent = level.GetParent();
        if (parent.GetText() == level.GetText())
            return false;
        level = parent;
    }
}

void ClearAttributes(const std::string& path)
{
    if (!plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_NORMAL))
        plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_HIDDEN);
}

plat::DWORD SettableAttributes(plat::DWORD attributes)
{
    constexpr plat::DWORD kSettable = plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN |
                                      plat::FILE_ATTRIBUTE_SYSTEM | plat::FILE_ATTRIBUTE_ARCHIVE;
    const plat::DWORD kept = attributes & kSettable;
    return kept != 0 ? kept : plat::FILE_ATTRIBUTE_NORMAL;
}

}  // namespace zqoperations::detail
