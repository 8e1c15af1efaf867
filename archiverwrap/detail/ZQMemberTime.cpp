/*
 * Converts the three kinds of member-time entries into ZQFileTime. In each case a missing entry is
 * treated like a failed call.
 */
#include "archiverwrap/detail/ZQMemberTime.h"

#include "platform/TimeApi.h"

bool TimeFromEntry(TimeExEntry entry, ArchiveHandle archive, ZQFileTime* time)
{
    ArchiverFileTime value {};
    if (entry == nullptr || entry(archive, &value) == 0)
        return false;
    *time = plat::FILETIME {value.lowDateTime, value.highDateTime};
    return true;
}

bool TimeFromSeconds(UnixTimeEntry entry, ArchiveHandle archive, ZQFileTime* time)
{
    // -1 serves both as the library's failure value and as the value for a missing entry.
    const std::int64_t seconds = entry != nullptr ? entry(archive) : -1;
    if (seconds == -1)
        return false;
    *time = plat::FileTimeFromUnix(seconds, 0);
    return true;
}

bool TimeFromDosWords(DosWordEntry date, DosWordEntry time, ArchiveHandle archive,
                      ZQFileTime* result)
{
    result->SetDefault();
    const std::int32_t dosDate = date != nullptr ? date(archive) : -1;
    const std::int32_t dosTime = time != nullptr ? time(archive) : -1;
    ZQFileTime member;
    // Negative words, including the -1 for a missing entry, keep the default. Only a pair that
    // SetDosDateTime accepts replaces it, and the function answers true either way.
    if (dosDate >= 0 && dosTime >= 0 && member.SetDosDateTime(static_cast<plat::WORD>(dosDate), static_cast<plat::WORD>(dosTime)))
        *result = member;
    return true;
}
