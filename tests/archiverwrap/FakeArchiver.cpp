// A stand-in archiver library for the wrapper tests. One source is built
// under every library name; it exports every entry of every prefix, less
// those its build leaves out (FAKE_WITHOUT_OPTIONAL, FAKE_WITHOUT_FIND_NEXT).
//
// Its command entry understands a few words, so that a test can steer it:
//   echo TEXT       the output is TEXT
//   lines N         N lines "line k" ended by "\n"
//   fill            fills the whole buffer
//   count           counts the commands of this loaded instance
//   fail            answers 0x8005
//   seconds S       what the UnZip time entries answer from now on
//   dos D T         what the GetDate and GetTime entries answer
//   filetime H L    what the TimeEx entries answer (0 0: none)

#include "archivers/ArchiverApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_commands = 0;
std::int64_t g_seconds = -1;
std::int32_t g_dosDate = -1;
std::int32_t g_dosTime = -1;
ArchiverFileTime g_fileTime {0, 0};
int g_background = 0;

void Write(char* output, std::uint32_t size, const std::string& text)
{
    if (output == nullptr || size == 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(output, text.data(), length);
    output[length] = '\0';
}

std::int32_t FakeCommand(const char* line, char* output, std::uint32_t size)
{
    ++g_commands;
    const std::string text = line;
    const std::string word = text.substr(0, text.find(' '));
    const std::string rest = text.size() > word.size() ? text.substr(word.size() + 1) : std::string();
    if (word == "echo") {
        Write(output, size, rest);
    } else if (word == "lines") {
        std::string lines;
        for (int k = 1; k <= std::atoi(rest.c_str()); ++k)
            lines += "line " + std::to_string(k) + "\n";
        Write(output, size, lines);
    } else if (word == "fill") {
        std::string lines;
        while (lines.size() < size)
            lines += "ab\n";
        Write(output, size, lines);
    } else if (word == "count") {
        Write(output, size, std::to_string(g_commands));
    } else if (word == "fail") {
        return 0x8005;
    } else if (word == "seconds") {
        g_seconds = std::atoll(rest.c_str());
    } else if (word == "dos") {
        std::sscanf(rest.c_str(), "%d %d", &g_dosDate, &g_dosTime);
    } else if (word == "filetime") {
        std::sscanf(rest.c_str(), "%u %u", &g_fileTime.highDateTime, &g_fileTime.lowDateTime);
    }
    return 0;
}

bool Accepts(const char* file)
{
    return file != nullptr && std::strstr(file, "yes") != nullptr;
}

int g_member = 0;

std::int32_t FakeFind(ArchiveMemberInfo* info)
{
    if (g_member++ > 0)
        return kArchiverEndOfList;
    std::memset(info, 0, sizeof *info);
    info->originalSize = 42;
    std::strcpy(info->fileName, "member.txt");
    return 0;
}

}  // namespace

// Every entry for one prefix; a test library is no place for hand-written copies.
#define FAKE_COMMON_ENTRIES(P)                                                                                        \
    ARCHIVER_EXPORT std::uint16_t P##GetVersion() { return 123; }                                                     \
    ARCHIVER_EXPORT std::int32_t P##GetRunning() { return 0; }                                                        \
    ARCHIVER_EXPORT std::int32_t P##CheckArchive(const char* file, std::int32_t) { return Accepts(file) ? 1 : 0; }    \
    ARCHIVER_EXPORT std::int32_t P##ConfigDialog(ArchiverWindow, char*, std::int32_t) { return 7; }                   \
    ARCHIVER_EXPORT std::int32_t P##GetBackGroundMode() { return g_background; }                                      \
    ARCHIVER_EXPORT std::int32_t P##SetBackGroundMode(std::int32_t mode) { return g_background = mode, 1; }           \
    ARCHIVER_EXPORT std::int32_t P##SetOwnerWindowEx(ArchiverWindow, ArchiverProgressCallback) { return 1; }          \
    ARCHIVER_EXPORT std::int32_t P##KillOwnerWindowEx(ArchiverWindow) { return 1; }                                   \
    ARCHIVER_EXPORT std::int32_t P##ClearOwnerWindow() { return 1; }                                                  \
    ARCHIVER_EXPORT ArchiveHandle P##OpenArchive(ArchiverWindow, const char* file, std::uint32_t)                     \
    {                                                                                                                 \
        g_member = 0;                                                                                                 \
        return Accepts(file) ? reinterpret_cast<ArchiveHandle>(0x1234) : nullptr;                                     \
    }                                                                                                                 \
    ARCHIVER_EXPORT std::int32_t P##CloseArchive(ArchiveHandle) { return 0; }                                         \
    ARCHIVER_EXPORT std::int32_t P##FindFirst(ArchiveHandle, const char*, ArchiveMemberInfo* info) { return FakeFind(info); } \
    ARCHIVER_EXPORT std::int32_t P##GetAttribute(ArchiveHandle) { return 0x20; }                                      \
    ARCHIVER_EXPORT std::int64_t P##GetCreateTime(ArchiveHandle) { return g_seconds; }                                \
    ARCHIVER_EXPORT std::int64_t P##GetAccessTime(ArchiveHandle) { return g_seconds; }                                \
    ARCHIVER_EXPORT std::int64_t P##GetWriteTime(ArchiveHandle) { return g_seconds; }                                 \
    ARCHIVER_EXPORT std::int32_t P##GetDate(ArchiveHandle) { return g_dosDate; }                                      \
    ARCHIVER_EXPORT std::int32_t P##GetTime(ArchiveHandle) { return g_dosTime; }

#define FAKE_TIME_EX_ENTRY(P, WHICH)                                                                                  \
    ARCHIVER_EXPORT std::int32_t P##Get##WHICH##TimeEx(ArchiveHandle, ArchiverFileTime* time)                         \
    {                                                                                                                 \
        if (g_fileTime.highDateTime == 0 && g_fileTime.lowDateTime == 0)                                              \
            return 0;                                                                                                 \
        *time = g_fileTime;                                                                                           \
        return 1;                                                                                                     \
    }

#define FAKE_COMMAND_ENTRY(P)                                                                                         \
    ARCHIVER_EXPORT std::int32_t P(ArchiverWindow, const char* line, char* output, std::uint32_t size)                \
    {                                                                                                                 \
        return FakeCommand(line, output, size);                                                                       \
    }

#ifndef FAKE_WITHOUT_FIND_NEXT
#define FAKE_FIND_NEXT(P)                                                                                             \
    ARCHIVER_EXPORT std::int32_t P##FindNext(ArchiveHandle, ArchiveMemberInfo* info) { return FakeFind(info); }
#else
#define FAKE_FIND_NEXT(P)
#endif

#define FAKE_LIBRARY(P) FAKE_COMMAND_ENTRY(P) FAKE_COMMON_ENTRIES(P) FAKE_FIND_NEXT(P)

FAKE_LIBRARY(Unlha)
FAKE_LIBRARY(UnZip)
FAKE_LIBRARY(Tar)
FAKE_LIBRARY(Cab)
FAKE_LIBRARY(Unrar)
FAKE_LIBRARY(Unarj)
FAKE_COMMON_ENTRIES(Ish)
FAKE_TIME_EX_ENTRY(Unlha, Create)
FAKE_TIME_EX_ENTRY(Unlha, Access)
FAKE_TIME_EX_ENTRY(Unlha, Write)

#ifndef FAKE_WITHOUT_OPTIONAL
ARCHIVER_EXPORT std::int32_t UnlhaSetEnumMembersProc(ArchiverEnumMembersCallback)
{
    return 1;
}
ARCHIVER_EXPORT std::int32_t UnlhaClearEnumMembersProc()
{
    return 1;
}
#endif

ARCHIVER_EXPORT std::int32_t Ish(ArchiverWindow, char* buffer)
{
    ++g_commands;
    const std::string line = buffer;
    std::snprintf(buffer, 0x10000, "ish:%s", line.c_str());
    return 0;
}

ARCHIVER_EXPORT std::int32_t IshEx(ArchiverWindow, char*)
{
    return 0;
}
