// CAB32: CAB archives. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/cab/CabFormat.h"

namespace {

// Defined before g_library, which is built from it; objects at namespace scope in one file are
// constructed in order of definition.
zqarc::CabFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

// Each entry is exported under its own prefixed name and forwards its arguments unchanged to the
// one Library object, passing its answer back; this one runs a command line.
ARCHIVER_EXPORT std::int32_t Cab(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t CabGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t CabGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t CabCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t CabConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

ARCHIVER_EXPORT std::int32_t CabGetBackGroundMode()
{
    return g_library.GetBackGroundMode();
}

ARCHIVER_EXPORT std::int32_t CabSetBackGroundMode(std::int32_t mode)
{
    return g_library.SetBackGroundMode(mode);
}

// Installs the progress callback; CAB32, like UNLHA32, aborts a command when that callback answers
// 0.
ARCHIVER_EXPORT std::int32_t CabSetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return g_library.SetOwnerWindowEx(window, callback);
}

ARCHIVER_EXPORT std::int32_t CabKillOwnerWindowEx(ArchiverWindow window)
{
    return g_library.KillOwnerWindowEx(window);
}

// Answers nullptr when the archive cannot be listed; the handle it gives is what the find, date,
// time and attribute entries below take.
ARCHIVER_EXPORT ArchiveHandle CabOpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode)
{
    return g_library.OpenArchive(window, file, mode);
}

ARCHIVER_EXPORT std::int32_t CabCloseArchive(ArchiveHandle archive)
{
    return g_library.CloseArchive(archive);
}

ARCHIVER_EXPORT std::int32_t CabFindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    return g_library.FindFirst(archive, pattern, info);
}

ARCHIVER_EXPORT std::int32_t CabFindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return g_library.FindNext(archive, info);
}

// GetDate and GetTime are answered from the library's MS-DOS date and time words of the current
// member.
ARCHIVER_EXPORT std::int32_t CabGetDate(ArchiveHandle archive)
{
    return g_library.GetDosDate(archive);
}

ARCHIVER_EXPORT std::int32_t CabGetTime(ArchiveHandle archive)
{
    return g_library.GetDosTime(archive);
}

ARCHIVER_EXPORT std::int32_t CabGetAttribute(ArchiveHandle archive)
{
    return g_library.GetAttribute(archive);
}
