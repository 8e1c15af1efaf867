/*
 * Reads and writes the four column settings under a section the caller names: Load takes each
 * stored value or its default and clamps the two widths, while Save writes all four exactly as
 * held.
 */
#include "options/FileInfoColumns.h"

#include "platform/Profile.h"

#include <algorithm>

bool FileInfoColumns::Load(const std::string& section)
{
    FileInfo = static_cast<int>(plat::GetProfileInt(section, "FileInfo", 13));
    FileSize = static_cast<int>(plat::GetProfileInt(section, "FileSize", 1));
    // For example, a stored LongNameMax of 300 loads as 255, and one of 3 loads as 8.
    LongNameMax = std::clamp(static_cast<int>(plat::GetProfileInt(section, "LongNameMax", 16)), kLongNameMin,
                             kLongNameMax);
    ExtNameMax = std::clamp(static_cast<int>(plat::GetProfileInt(section, "ExtNameMax", 5)), kExtNameMin, kExtNameMax);
    return true;
}

void FileInfoColumns::Save(const std::string& section) const
{
    plat::WriteProfileInt(section, "FileInfo", FileInfo);
    plat::WriteProfileInt(section, "FileSize", FileSize);
    plat::WriteProfileInt(section, "LongNameMax", LongNameMax);
    plat::WriteProfileInt(section, "ExtNameMax", ExtNameMax);
}
