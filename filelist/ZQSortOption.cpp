/*
 * Reads and writes the five values of a sort option in the section "DefaultSort", each named by
 * the path's prefix and a fixed suffix, so drive C uses "C_SortKey", "C_SortUpDown" and so on;
 * ForPath and Save use the same names.
 */
#include "filelist/ZQSortOption.h"

#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "DefaultSort";

}  // namespace

ZQSortOption ZQSortOption::ForPath(const ZQPath& path)
{
    const std::string prefix = RegistryPrefix(path);
    ZQSortOption option;
    option.m_path = path;
    option.m_key = static_cast<int>(plat::GetProfileInt(kSection, prefix + "_SortKey", kDefaultKey));
    // Only the lowest bit of the stored direction is kept.
    option.m_reverse = plat::GetProfileInt(kSection, prefix + "_SortUpDown", 0) & 1;
    option.m_attributeGroups =
        plat::GetProfileInt(kSection, prefix + "_SortAttr", static_cast<int>(kDefaultAttributes));
    option.m_groupFlags = plat::GetProfileInt(kSection, prefix + "_ColInfo", 0);
    option.m_priorityExtensions = plat::GetProfileString(kSection, prefix + "_ColExt", kDefaultExtensions);
    return option;
}

bool ZQSortOption::Save() const
{
    const std::string prefix = RegistryPrefix(m_path);
    // Each write comes before "&& saved", so a failed value does not stop the later ones from
    // being written; the result is false if any of them failed.
    bool saved = plat::WriteProfileInt(kSection, prefix + "_SortKey", m_key) != 0;
    saved = plat::WriteProfileInt(kSection, prefix + "_SortUpDown", static_cast<int>(m_reverse)) != 0 && saved;
    saved = plat::WriteProfileInt(kSection, prefix + "_SortAttr", static_cast<int>(m_attributeGroups)) != 0 && saved;
    saved = plat::WriteProfileInt(kSection, prefix + "_ColInfo", static_cast<int>(m_groupFlags)) != 0 && saved;
    saved = plat::WriteProfileString(kSection, prefix + "_ColExt", m_priorityExtensions) != 0 && saved;
    return saved;
}

std::string ZQSortOption::RegistryPrefix(const ZQPath& path)
{
    if (path.IsEmpty())
        return "temp";
    if (path.IsUNC())
        return "_";
    return std::string(1, path.GetDriveLetter());
}
