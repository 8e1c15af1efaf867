/*
 * Maps key indexes to the "key" attribute of items in the paged "jump" settings and reads, writes
 * and deletes items through those paths; Target turns a stored folder into one to open.
 */
#include "filelist/ZQJumpDir.h"

#include "common/ZQTypedPath.h"
#include "filelist/ZQCurrentDir.h"

#include "filelist/detail/ZQSettingsFile.h"

using zqfilelist::detail::SettingsFile;

std::string ZQJumpDir::GetItemKey(int index) const
{
    if (index >= 0 && index <= 8)
        return "C" + std::string(1, static_cast<char>('1' + index));
    // Single characters by code: index + 56 runs from "A" at 9 to "Z" at 34, index + 14 from "1"
    // at 35 to "9" at 43.
    if (index >= 9 && index <= 34)
        return std::string(1, static_cast<char>(index + 56));
    if (index >= 35 && index < kKeyCount)
        return std::string(1, static_cast<char>(index + 14));
    return {};
}

std::string ZQJumpDir::GetFileName() const
{
    return SettingsFile(kFileName);
}

korvel::Path ZQJumpDir::GetRootPath() const
{
    return korvel::Path(korvel::Step("jump"));
}

korvel::Path ZQJumpDir::GetPagePath(int page) const
{
    return GetRootPath() / korvel::Step("page").Attr("no", std::to_string(page));
}

korvel::Path ZQJumpDir::GetItemPath(int page, int index) const
{
    return GetPagePath(page) / korvel::Step("item").Attr("key", GetItemKey(index));
}

bool ZQJumpDir::ReadItem(int page, int index, std::string& title, std::string& dest) const
{
    // An index without a key would build an item step with an empty key, so it is refused before
    // any path is made.
    if (!GetDocument() || GetItemKey(index).empty())
        return false;
    // GetPagePath keeps 0 as page 0, so the active page is chosen here.
    const korvel::Element item = GetDocument()->SelectNode(GetItemPath(page == 0 ? GetActivePage() : page, index));
    if (!item)
        return false;
    title = item.GetAttribute("title");
    dest = item.GetAttribute("dest");
    return true;
}

bool ZQJumpDir::WriteItem(int index, const std::string& title, const std::string& dest)
{
    if (!GetDocument() || GetItemKey(index).empty())
        return false;
    korvel::Element item = GetDocument()->MakeNode(GetItemPath(GetActivePage(), index));
    return item && item.SetAttribute("title", title) && item.SetAttribute("dest", dest);
}

bool ZQJumpDir::DeleteItem(int index)
{
    if (!GetDocument() || GetItemKey(index).empty())
        return false;
    return GetDocument()->DeleteNode(GetItemPath(GetActivePage(), index));
}

ZQPath ZQJumpDir::Target(const std::string& dest)
{
    ZQPath folder(ZQTypedPath::FromStored(dest));
    // A drive-relative path such as "D:sub" takes the folder remembered for drive D as its base.
    if (folder.IsDriveRelative())
        folder.ResolveDriveRelative(ZQCurrentDir::GetDriveDir(folder.GetDriveIndex()).GetText());
    return folder;
}
