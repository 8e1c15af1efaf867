/*
 * Clone copies this object's contents into a new object of the same kind; NewEmpty gives one with
 * nothing copied.
 */
#include "filelist/ZQVFAT_Files.h"

std::unique_ptr<ZQFileList> ZQVFAT_Files::Clone() const
{
    auto copy = std::make_unique<ZQVFAT_Files>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQVFAT_Files::NewEmpty() const
{
    return std::make_unique<ZQVFAT_Files>();
}

bool ZQVFAT_Files::Reload(const ZQPath& path)
{
    Clear();
    SetRealPath(path);
    return true;
}

std::uint32_t ZQVFAT_Files::GetCapabilities() const
{
    return kLocalCapabilities;
}
