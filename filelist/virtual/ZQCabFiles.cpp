/*
 * Binds the cab format to the archive folder: clones and empty objects are cab objects, and the
 * cab32 library lists and extracts members.
 */
#include "filelist/virtual/ZQCabFiles.h"

std::unique_ptr<ZQFileList> ZQCabFiles::Clone() const
{
    return CloneAs<ZQCabFiles>();
}

std::unique_ptr<ZQFileOperator> ZQCabFiles::NewEmpty() const
{
    return std::make_unique<ZQCabFiles>();
}

std::uint32_t ZQCabFiles::GetCapabilities() const
{
    // Without kRepackable, changes that cannot go back are reported as a format not rewritable
    // here.
    return kCopyFrom | kMoveFrom | kArchive;
}

ZQArchiverAccess::Library ZQCabFiles::GetLibrary() const
{
    return ZQArchiverAccess::kCab32;
}

std::string ZQCabFiles::GetExtractOptions() const
{
    return "-x -n -i ";
}

std::uint32_t ZQCabFiles::GetListMode() const
{
    return 0x00800202;
}
