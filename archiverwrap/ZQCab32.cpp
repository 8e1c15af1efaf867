/*
 * Binds the CAB32 entries and answers member times. Creation and access times are not asked of the
 * library: they come back as a default time with success. The write time is built from the
 * library's DOS date and time words.
 */
#include "archiverwrap/ZQCab32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQCab32::BindEntries()
{
    BindCommandEntries();
    BindBackGroundEntries();
    BindListingEntries();
    Bind(&ArchiverEntries::getDate);
    Bind(&ArchiverEntries::getTime);
}

bool ZQCab32::GetCreateTime(ArchiveHandle, ZQFileTime* time)
{
    *time = ZQFileTime();
    return true;
}

bool ZQCab32::GetAccessTime(ArchiveHandle, ZQFileTime* time)
{
    *time = ZQFileTime();
    return true;
}

bool ZQCab32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromDosWords(m_entries.getDate, m_entries.getTime, archive, time);
}

bool ZQCab32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    // The extension decides first, and only other names reach the library's check.
    return path.HasExtension("CAB") || CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQCab32::NewInstance() const
{
    return std::make_unique<ZQCab32>();
}
