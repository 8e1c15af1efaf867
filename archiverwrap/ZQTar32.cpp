#include "archiverwrap/ZQTar32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQTar32::BindEntries()
{
    Bind("", m_command);
    Bind("GetVersion", m_getVersion);
    Bind("GetRunning", m_getRunning);
    Bind("CheckArchive", m_checkArchive);
    Bind("ConfigDialog", m_configDialog);
    Bind("GetBackGroundMode", m_getBackGroundMode);
    Bind("SetBackGroundMode", m_setBackGroundMode);
    Bind("SetOwnerWindowEx", m_setOwnerWindowEx);
    Bind("KillOwnerWindowEx", m_killOwnerWindowEx);
    Bind("OpenArchive", m_openArchive);
    Bind("CloseArchive", m_closeArchive);
    Bind("FindFirst", m_findFirst);
    Bind("FindNext", m_findNext);
    Bind("GetDate", m_getDate);
    Bind("GetTime", m_getTime);
    Bind("GetAttribute", m_getAttribute);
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
    return TimeFromDosWords(m_getDate, m_getTime, archive, time);
}

bool ZQTar32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    return path.HasExtension("TAR") || path.HasExtension("TGZ") || path.HasExtension("TAZ") || path.HasExtension("GZ") || path.HasExtension("BZ2") || path.HasExtension("Z") || path.HasExtension("RPM") || path.HasExtension("DEB");
}

std::unique_ptr<ZQArchiver> ZQTar32::NewInstance() const
{
    return std::make_unique<ZQTar32>();
}
