#pragma once
// What the archive folder's own files share: member names as they handle
// them ("docs\\a.txt": levels separated by backslashes, a folder without a
// trailing one) and the stamp of the archive file. Not for use outside
// filelist/virtual/.

#include "filelist/virtual/ZQExtractionFolder.h"
#include "platform/FileStamp.h"

#include <map>
#include <optional>
#include <string>

namespace zqarchive::detail {

// ("docs\a.txt", "docs") ⇒ true; ("docs", "docs"), ("docs2\a.txt", "docs") ⇒ false.
inline bool IsInside(const std::string& name, const std::string& folder)
{
    return name.size() > folder.size() && name[folder.size()] == '\\' && name.starts_with(folder);
}

// Calls `visit` with the entry of `members` named `name` and with those
// inside the folder `name`.
// ({"d1 x", "d1\a", "d1\b\c"}, "d1") ⇒ "d1\a", "d1\b\c".
template <class Value, class Visit>
void ForEachAtOrInside(const std::map<std::string, Value>& members, const std::string& name, Visit visit)
{
    if (const auto at = members.find(name); at != members.end())
        visit(*at);
    const std::string folder = name + "\\";
    for (auto it = members.lower_bound(folder); it != members.end() && it->first.starts_with(folder); ++it)
        visit(*it);
}

// Whether `members` hold `name` or anything inside it.
// ({"d1 x", "d1\a"}, "d1") ⇒ true; ({"d1 x"}, "d1") ⇒ false.
template <class Value>
bool HoldsOrInside(const std::map<std::string, Value>& members, const std::string& name)
{
    bool held = false;
    ForEachAtOrInside(members, name, [&held](const auto&) { held = true; });
    return held;
}

// The library's output without its trailing line ends.
inline std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The archive file at `path` (through a link, its target: the file a
// change would be written into) as it is now; none when there is none.
inline std::optional<ZQArchiveStamp> StampOf(const std::string& path)
{
    plat::FileStamp stamp;
    if (!plat::GetFileStamp(path, &stamp))
        return std::nullopt;
    return stamp;
}

}  // namespace zqarchive::detail
