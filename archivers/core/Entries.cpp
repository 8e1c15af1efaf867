/*
 * Builds one constant table of C-callable entries, each forwarding its arguments to the single
 * ThisLibrary() instance, so every entry shares that Library's state. The three creation, access
 * and write getters in both time forms are template instances that differ only in the `which` they
 * pass. Both ish command entries are left null. Entries returns the table's address.
 */
#include "archivers/core/Entries.h"

namespace zqarc {
namespace {

std::int32_t Command(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return ThisLibrary().Command(window, commandLine, output, outputSize);
}

std::uint16_t GetVersion()
{
    return ThisLibrary().GetVersion();
}

std::int32_t GetRunning()
{
    return ThisLibrary().GetRunning();
}

std::int32_t CheckArchive(const char* file, std::int32_t mode)
{
    return ThisLibrary().CheckArchive(file, mode);
}

std::int32_t ConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return ThisLibrary().ConfigDialog(window, buffer, mode);
}

std::int32_t GetBackGroundMode()
{
    return ThisLibrary().GetBackGroundMode();
}

std::int32_t SetBackGroundMode(std::int32_t mode)
{
    return ThisLibrary().SetBackGroundMode(mode);
}

std::int32_t SetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return ThisLibrary().SetOwnerWindowEx(window, callback);
}

std::int32_t KillOwnerWindowEx(ArchiverWindow window)
{
    return ThisLibrary().KillOwnerWindowEx(window);
}

std::int32_t ClearOwnerWindow()
{
    return ThisLibrary().ClearOwnerWindow();
}

ArchiveHandle OpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode)
{
    return ThisLibrary().OpenArchive(window, file, mode);
}

std::int32_t CloseArchive(ArchiveHandle archive)
{
    return ThisLibrary().CloseArchive(archive);
}

std::int32_t FindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    return ThisLibrary().FindFirst(archive, pattern, info);
}

std::int32_t FindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return ThisLibrary().FindNext(archive, info);
}

std::int32_t GetAttribute(ArchiveHandle archive)
{
    return ThisLibrary().GetAttribute(archive);
}

// The three member times in each of the three forms, by Library's `which`.
template <int which>
std::int32_t GetTimeEx(ArchiveHandle archive, ArchiverFileTime* time)
{
    return ThisLibrary().GetTimeEx(archive, which, time);
}

// Same `which` numbering as GetTimeEx, returning the time as a 64-bit number instead of filling a
// structure.
template <int which>
std::int64_t GetUnixTime(ArchiveHandle archive)
{
    return ThisLibrary().GetUnixTime(archive, which);
}

// The DOS date and time take no `which`; the Library alone chooses the time they report.
std::int32_t GetDate(ArchiveHandle archive)
{
    return ThisLibrary().GetDosDate(archive);
}

std::int32_t GetTime(ArchiveHandle archive)
{
    return ThisLibrary().GetDosTime(archive);
}

std::int32_t GetOriginalSizeEx(ArchiveHandle archive, std::uint64_t* size)
{
    return ThisLibrary().GetOriginalSizeEx(archive, size);
}

std::int32_t GetFileNameEx(ArchiveHandle archive, char* name, std::uint32_t size)
{
    return ThisLibrary().GetFileNameEx(archive, name, size);
}

std::int32_t GetOutputEx(char* output, std::uint32_t size)
{
    return ThisLibrary().GetOutputEx(output, size);
}

std::int32_t SetEnumMembersProc(ArchiverEnumMembersCallback callback)
{
    return ThisLibrary().SetEnumMembersProc(callback);
}

std::int32_t ClearEnumMembersProc()
{
    return ThisLibrary().ClearEnumMembersProc();
}

std::int32_t SetRenameProc(ArchiverRenameCallback callback)
{
    return ThisLibrary().SetRenameProc(callback);
}

// These are the `which` values: GetTimeEx<kWrite> passes 2 to the Library.
constexpr int kCreation = 0;
constexpr int kAccess = 1;
constexpr int kWrite = 2;

// Designated initialisers must follow the struct's field order; any field not named here is zero.
constexpr ArchiverEntries kEntries = {
    .command = Command,
    .ishCommand = nullptr,
    .ishCommandEx = nullptr,
    .getVersion = GetVersion,
    .getRunning = GetRunning,
    .checkArchive = CheckArchive,
    .configDialog = ConfigDialog,
    .getBackGroundMode = GetBackGroundMode,
    .setBackGroundMode = SetBackGroundMode,
    .setOwnerWindowEx = SetOwnerWindowEx,
    .killOwnerWindowEx = KillOwnerWindowEx,
    .clearOwnerWindow = ClearOwnerWindow,
    .openArchive = OpenArchive,
    .closeArchive = CloseArchive,
    .findFirst = FindFirst,
    .findNext = FindNext,
    .getAttribute = GetAttribute,
    .getCreateTimeEx = GetTimeEx<kCreation>,
    .getAccessTimeEx = GetTimeEx<kAccess>,
    .getWriteTimeEx = GetTimeEx<kWrite>,
    .getCreateTime = GetUnixTime<kCreation>,
    .getAccessTime = GetUnixTime<kAccess>,
    .getWriteTime = GetUnixTime<kWrite>,
    .getDate = GetDate,
    .getTime = GetTime,
    .setEnumMembersProc = SetEnumMembersProc,
    .clearEnumMembersProc = ClearEnumMembersProc,
    .setRenameProc = SetRenameProc,
    .getOriginalSizeEx = GetOriginalSizeEx,
    .getFileNameEx = GetFileNameEx,
    .getOutputEx = GetOutputEx,
};

}  // namespace

// The table has static storage, so the pointer stays valid for as long as the library is loaded.
const ArchiverEntries* Entries()
{
    return &kEntries;
}

}  // namespace zqarc
