/*
 * Wraps UNARJ32J with command and background entries only; a file counts by its ARJ extension or
 * by the library's check.
 */
#include "archiverwrap/ZQUnarj32.h"

#include "common/ZQPath.h"

void ZQUnarj32::BindEntries()
{
    BindCommandEntries();
    BindBackGroundEntries();
}

bool ZQUnarj32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    return path.HasExtension("ARJ") || CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnarj32::NewInstance() const
{
    return std::make_unique<ZQUnarj32>();
}
