#include "archiverwrap/ZQUnzip32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQUnzip32::BindEntries()
{
    Bind("", m_command);
    Bind("GetVersion", m_getVersion);
    Bind("GetRunning", m_getRunning);
    Bind("CheckArchive", m_checkArchive);
    Bind("ConfigDialog", m_configDialog);
    Bind("SetOwnerWindowEx", m_setOwnerWindowEx);
    Bind("KillOwnerWindowEx", m_killOwnerWindowEx);
    Bind("OpenArchive", m_openArchive);
    Bind("CloseArchive", m_closeArchive);
    Bind("FindFirst", m_findFirst);
    Bind("FindNext", m_findNext);
    Bind("GetCreateTime", m_getCreateTime);
    Bind("GetAccessTime", m_getAccessTime);
    Bind("GetWriteTime", m_getWriteTime);
    Bind("GetAttribute", m_getAttribute);
}

bool ZQUnzip32::GetCreateTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_getCreateTime, archive, time);
}

bool ZQUnzip32::GetAccessTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_getAccessTime, archive, time);
}

bool ZQUnzip32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromSeconds(m_getWriteTime, archive, time);
}

bool ZQUnzip32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    if (path.HasExtension("ZIP") || path.HasExtension("JAR") || path.HasExtension("WAR") || path.HasExtension("EAR"))
        return true;
    return path.HasExtension("EXE") && IsUsable() && CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnzip32::NewInstance() const
{
    return std::make_unique<ZQUnzip32>();
}
