/*
 * Fills in the archive-folder hooks for ZIP. Clones and empty instances keep the concrete type,
 * the capabilities allow copy, move and archive, and extraction and listing use the unzip library
 * with fixed settings.
 */
#include "filelist/virtual/ZQZIP_Files.h"

std::unique_ptr<ZQFileList> ZQZIP_Files::Clone() const
{
    return CloneAs<ZQZIP_Files>();
}

std::unique_ptr<ZQFileOperator> ZQZIP_Files::NewEmpty() const
{
    return std::make_unique<ZQZIP_Files>();
}

std::uint32_t ZQZIP_Files::GetCapabilities() const
{
    return kCopyFrom | kMoveFrom | kArchive;
}

ZQArchiverAccess::Library ZQZIP_Files::GetLibrary() const
{
    return ZQArchiverAccess::kUnzip32;
}

std::string ZQZIP_Files::GetExtractOptions() const
{
    return "-x -o ";
}

std::uint32_t ZQZIP_Files::GetListMode() const
{
    return 0x00800202;
}
