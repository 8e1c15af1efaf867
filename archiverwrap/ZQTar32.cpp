/*
 * Binds the TAR32 entries with DOS date and time entries. Creation and access times answer a
 * default time with success, and the write time is built from the library's DOS date and time
 * words.
 */
#include "archiverwrap/ZQTar32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQTar32::BindEntries()
{
    BindCommandEntries();
    BindBackGroundEntries();
    BindListingEntries();
    Bind(&ArchiverEntries::getDate);
    Bind(&ArchiverEntries::getTime);
}

bool ZQTar32::GetCreateTime(ArchiveHandle, ZQFileTime* time)
{
    *time = ZQFileTime();
    return true;
}

bool ZQTar32::GetAccessTime(ArchiveHandle, ZQFileTime* time)
{
    *time = ZQFileTime();
    return true;
}

bool ZQTar32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromDosWords(m_entries.getDate, m_entries.getTime, archive, time);
}

bool ZQTar32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    // Only the extension decides here; the library's archive check is never asked, so a tar file
    // under another extension is not recognised.
    return path.HasExtension("TAR") || path.HasExtension("TGZ") || path.HasExtension("TAZ") || path.HasExtension("GZ") || path.HasExtension("BZ2") || path.HasExtension("Z") || path.HasExtension("RPM") || path.HasExtension("DEB");
}

std::unique_ptr<ZQArchiver> ZQTar32::NewInstance() const
{
    return std::make_unique<ZQTar32>();
}
