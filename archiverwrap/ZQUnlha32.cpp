#include "archiverwrap/ZQUnlha32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQUnlha32::BindEntries()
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
    Bind("ClearOwnerWindow", m_clearOwnerWindow);
    Bind("OpenArchive", m_openArchive);
    Bind("CloseArchive", m_closeArchive);
    Bind("FindFirst", m_findFirst);
    Bind("FindNext", m_findNext);
    Bind("GetCreateTimeEx", m_getCreateTimeEx);
    Bind("GetAccessTimeEx", m_getAccessTimeEx);
    Bind("GetWriteTimeEx", m_getWriteTimeEx);
    Bind("GetAttribute", m_getAttribute);
    Bind("SetEnumMembersProc", m_setEnumMembersProc, false);
    Bind("ClearEnumMembersProc", m_clearEnumMembersProc, false);
    Bind("SetRenameProc", m_setRenameProc, false);
}

int ZQUnlha32::ClearOwnerWindow()
{
    return m_clearOwnerWindow != nullptr ? m_clearOwnerWindow() : 0;
}

bool ZQUnlha32::GetCreateTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_getCreateTimeEx, archive, time);
}

bool ZQUnlha32::GetAccessTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_getAccessTimeEx, archive, time);
}

bool ZQUnlha32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_getWriteTimeEx, archive, time);
}

bool ZQUnlha32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    if (path.HasExtension("LZH"))
        return true;
    return path.HasExtension("EXE") && IsUsable() && CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnlha32::NewInstance() const
{
    return std::make_unique<ZQUnlha32>();
}

int ZQUnlha32::SetEnumMembersProc(ArchiverEnumMembersCallback callback)
{
    return m_setEnumMembersProc != nullptr ? m_setEnumMembersProc(callback) : 0;
}

int ZQUnlha32::ClearEnumMembersProc()
{
    return m_clearEnumMembersProc != nullptr ? m_clearEnumMembersProc() : 0;
}

int ZQUnlha32::SetRenameProc(ArchiverRenameCallback callback)
{
    return m_setRenameProc != nullptr ? m_setRenameProc(callback) : 0;
}
