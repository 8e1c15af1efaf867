// UNZIP32: ZIP archives. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/libarchive/ZipFormat.h"

namespace {

// g_format comes first because g_library is constructed from it, and objects at namespace scope in
// one file are constructed in that order.
zqarc::ZipFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

// The command entry, named by the prefix alone; like every export here it only forwards to the one
// Library object.
ARCHIVER_EXPORT std::int32_t UnZip(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t UnZipGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t UnZipGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t UnZipCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t UnZipConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

// For UNZIP32, any non-zero answer of the installed callback aborts the command, the opposite of
// CAB32 and UNLHA32.
ARCHIVER_EXPORT std::int32_t UnZipSetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return g_library.SetOwnerWindowEx(window, callback);
}

ARCHIVER_EXPORT std::int32_t UnZipKillOwnerWindowEx(ArchiverWindow window)
{
    return g_library.KillOwnerWindowEx(window);
}

// Opens a listing for FindFirst, FindNext and the time and attribute entries; nullptr on failure.
ARCHIVER_EXPORT ArchiveHandle UnZipOpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode)
{
    return g_library.OpenArchive(window, file, mode);
}

ARCHIVER_EXPORT std::int32_t UnZipCloseArchive(ArchiveHandle archive)
{
    return g_library.CloseArchive(archive);
}

ARCHIVER_EXPORT std::int32_t UnZipFindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    return g_library.FindFirst(archive, pattern, info);
}

ARCHIVER_EXPORT std::int32_t UnZipFindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return g_library.FindNext(archive, info);
}

// The three time entries share GetUnixTime, told by the index 0, 1 or 2 whether the creation,
// access or write time is wanted; each answers seconds since 1970 or -1.
ARCHIVER_EXPORT std::int64_t UnZipGetCreateTime(ArchiveHandle archive)
{
    return g_library.GetUnixTime(archive, 0);
}

ARCHIVER_EXPORT std::int64_t UnZipGetAccessTime(ArchiveHandle archive)
{
    return g_library.GetUnixTime(archive, 1);
}

ARCHIVER_EXPORT std::int64_t UnZipGetWriteTime(ArchiveHandle archive)
{
    return g_library.GetUnixTime(archive, 2);
}

ARCHIVER_EXPORT std::int32_t UnZipGetAttribute(ArchiveHandle archive)
{
    return g_library.GetAttribute(archive);
}
