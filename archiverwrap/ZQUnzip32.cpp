/*
 * Wraps UNZIP32 with command and listing entries, but no background ones. Member times are taken
 * from the library's seconds-since-1970 entries.
 */
#include "archiverwrap/ZQUnzip32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQUnzip32::BindEntries()
{
    BindCommandEntries();
    BindListingEntries();
    Bind(&ArchiverEntries::getCreateTime);
    Bind(&ArchiverEntries::getAccessTime);
    Bind(&ArchiverEntries::getWriteTime);
}

bool ZQUnzip32::GetCreateTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_entries.getCreateTime, archive, time);
}

bool ZQUnzip32::GetAccessTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_entries.getAccessTime, archive, time);
}

bool ZQUnzip32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_entries.getWriteTime, archive, time);
}

bool ZQUnzip32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    if (path.HasExtension("ZIP") || path.HasExtension("JAR") || path.HasExtension("WAR") || path.HasExtension("EAR"))
        return true;
    // Any other extension is refused without calling the library. An EXE is accepted only when the
    // library is usable and its check accepts the file.
    return path.HasExtension("EXE") && IsUsable() && CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnzip32::NewInstance() const
{
    return std::make_unique<ZQUnzip32>();
}
