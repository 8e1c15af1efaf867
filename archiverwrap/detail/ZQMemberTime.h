#pragma once
// The three ways the libraries report a member's time, made into the
// program's file time in one place each.

#include "archivers/ArchiverApi.h"
#include "common/ZQFileTime.h"

using TimeExEntry = decltype(ArchiverEntries::getWriteTimeEx);
using UnixTimeEntry = decltype(ArchiverEntries::getWriteTime);
using DosWordEntry = decltype(ArchiverEntries::getDate);

/// A FILETIME entry (UTC): false when the library has none.
bool TimeFromEntry(TimeExEntry entry, ArchiveHandle archive, ZQFileTime* time);
/// Seconds since 1970 UTC: -1 (or no entry) gives false. The library
/// counts in UTC, as the times of the files it extracts do, so the value
/// is taken as it is: no local-time step.
bool TimeFromSeconds(UnixTimeEntry entry, ArchiveHandle archive, ZQFileTime* time);
/// Local MS-DOS date and time words: the time starts as local 1980-01-01
/// 00:00 and takes the member's when the words are a valid date. Always true.
bool TimeFromDosWords(DosWordEntry date, DosWordEntry time, ArchiveHandle archive,
                      ZQFileTime* result);
