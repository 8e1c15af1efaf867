/*
 * Supplies the paged-settings base with this history's file, root, page and item paths, and adds
 * and reads command lines on page 1. AddCommand goes through AddItem, and ReadItem finds items by
 * position through GetItemPath.
 */
#include "filelist/ZQHistoryExec.h"

#include "common/ZQTypedPath.h"
#include "filelist/detail/ZQSettingsFile.h"

using zqfilelist::detail::SettingsFile;

std::string ZQHistoryExec::GetItemKey(int) const
{
    // Items are found by position, not by key, so every index gives the same empty key.
    return {};
}

std::string ZQHistoryExec::GetFileName() const
{
    return SettingsFile(kFileName);
}

korvel::Path ZQHistoryExec::GetRootPath() const
{
    return korvel::Path(korvel::Step("history"));
}

korvel::Path ZQHistoryExec::GetPagePath(int page) const
{
    // Page 0 is turned into the active page here, so every path built from a page number, item
    // paths included, follows it.
    return GetRootPath() / korvel::Step("page").Attr("no", std::to_string(page == 0 ? GetActivePage() : page));
}

korvel::Path ZQHistoryExec::GetItemPath(int page, int index) const
{
    // Positions count from 1.
    return GetPagePath(page) / korvel::Step("item").Index(index + 1);
}

bool ZQHistoryExec::AddCommand(const std::string& program, const std::string& arguments,
                               const std::string& directory)
{
    // The space is put in even for empty arguments: "run" and "" give "run ".
    return AddItem(program + " " + arguments, directory);
}

bool ZQHistoryExec::AddItem(const std::string& command, const std::string& directory)
{
    korvel::Element page = GetPageNode(1);
    if (!page)
        return false;
    const korvel::Element first = page.FirstChild();
    korvel::Element item = korvel::Document::CreateElement("item");
    if (!item)
        return false;
    item.SetAttribute("cmd", command);
    item.SetAttribute("dir", directory);
    page.InsertBefore(item, first);
    // Only one item goes, which is enough to keep a page that was at its limit there, since each
    // call adds one.
    if (GetMaxItems(page) < CountChildren(page))
        page.RemoveChild(page.LastChild());
    return true;
}

bool ZQHistoryExec::ReadItem(int index, std::string& command, std::string& directory) const
{
    const korvel::Element item = GetItem(index);
    if (!item)
        return false;
    command = item.GetAttribute("cmd");
    directory = ZQTypedPath::FromStored(item.GetAttribute("dir"));
    return true;
}
