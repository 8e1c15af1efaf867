/*
 * Wraps UNLHA32 with the command, background and listing entries, plus the owner-window, extended
 * member-time and callback entries. Member times come straight from the FILETIME entries. Each
 * method that forwards to an entry first checks that entry for null.
 */
#include "archiverwrap/ZQUnlha32.h"

#include "common/ZQPath.h"
#include "archiverwrap/detail/ZQMemberTime.h"

void ZQUnlha32::BindEntries()
{
    BindCommandEntries();
    BindBackGroundEntries();
    BindListingEntries();
    Bind(&ArchiverEntries::clearOwnerWindow);
    Bind(&ArchiverEntries::getCreateTimeEx);
    Bind(&ArchiverEntries::getAccessTimeEx);
    Bind(&ArchiverEntries::getWriteTimeEx);
    // These three entries are bound with false, and the setters below test each one for null
    // before calling it.
    Bind(&ArchiverEntries::setEnumMembersProc, false);
    Bind(&ArchiverEntries::clearEnumMembersProc, false);
    Bind(&ArchiverEntries::setRenameProc, false);
}

int ZQUnlha32::ClearOwnerWindow()
{
    return m_entries.clearOwnerWindow != nullptr ? m_entries.clearOwnerWindow() : 0;
}

bool ZQUnlha32::GetCreateTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_entries.getCreateTimeEx, archive, time);
}

bool ZQUnlha32::GetAccessTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_entries.getAccessTimeEx, archive, time);
}

bool ZQUnlha32::GetWriteTime(ArchiveHandle archive, ZQFileTime* time)
{
    return TimeFromEntry(m_entries.getWriteTimeEx, archive, time);
}

bool ZQUnlha32::IsArchiveFile(const std::string& file)
{
    const ZQPath path(file);
    if (path.HasExtension("LZH"))
        return true;
    // An EXE counts only when the library is usable and its check accepts the file, so
    // self-extracting archives are told apart from other programs. CheckArchive is not reached
    // when the library is unusable.
    return path.HasExtension("EXE") && IsUsable() && CheckArchive(file, 0) != 0;
}

std::unique_ptr<ZQArchiver> ZQUnlha32::NewInstance() const
{
    return std::make_unique<ZQUnlha32>();
}

int ZQUnlha32::SetEnumMembersProc(ArchiverEnumMembersCallback callback)
{
    return m_entries.setEnumMembersProc != nullptr ? m_entries.setEnumMembersProc(callback) : 0;
}

int ZQUnlha32::ClearEnumMembersProc()
{
    return m_entries.clearEnumMembersProc != nullptr ? m_entries.clearEnumMembersProc() : 0;
}

int ZQUnlha32::SetRenameProc(ArchiverRenameCallback callback)
{
    return m_entries.setRenameProc != nullptr ? m_entries.setRenameProc(callback) : 0;
}
