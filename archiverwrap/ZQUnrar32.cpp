/*
 * Wraps UNRAR32 with command and background entries only; a file counts by its RAR extension or by
 * the library's check.
 */
#include "archiverwrap/ZQUnrar32.h"

#include "common/ZQPath.h"

void ZQUnrar32::BindEntries()
{
    BindCommandEntries();
    BindBackGroundEntries();
}

bool ZQUnrar32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    return path.HasExtension("RAR") || CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnrar32::NewInstance() const
{
    return std::make_unique<ZQUnrar32>();
}
