// A stand-in archiver library for the wrapper tests. One source is built
// under every library name; its table has every entry, less those its
// build leaves out (FAKE_WITHOUT_OPTIONAL, FAKE_WITHOUT_FIND_NEXT).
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

std::int32_t FakeTimeEx(ArchiveHandle, ArchiverFileTime* time)
{
    if (g_fileTime.highDateTime == 0 && g_fileTime.lowDateTime == 0)
        return 0;
    *time = g_fileTime;
    return 1;
}

std::int32_t FakeIsh(ArchiverWindow, char* buffer)
{
    ++g_commands;
    const std::string line = buffer;
    std::snprintf(buffer, 0x10000, "ish:%s", line.c_str());
    return 0;
}

ArchiverEntries MakeEntries()
{
    ArchiverEntries entries {};
    entries.command = [](ArchiverWindow, const char* line, char* output, std::uint32_t size) {
        return FakeCommand(line, output, size);
    };
    entries.ishCommand = FakeIsh;
    entries.ishCommandEx = [](ArchiverWindow, char*) { return std::int32_t {0}; };
    entries.getVersion = [] { return std::uint16_t {123}; };
    entries.getRunning = [] { return std::int32_t {0}; };
    entries.checkArchive = [](const char* file, std::int32_t) { return std::int32_t {Accepts(file) ? 1 : 0}; };
    entries.configDialog = [](ArchiverWindow, char*, std::int32_t) { return std::int32_t {7}; };
    entries.getBackGroundMode = [] { return std::int32_t {g_background}; };
    entries.setBackGroundMode = [](std::int32_t mode) {
        g_background = mode;
        return std::int32_t {1};
    };
    entries.setOwnerWindowEx = [](ArchiverWindow, ArchiverProgressCallback) { return std::int32_t {1}; };
    entries.killOwnerWindowEx = [](ArchiverWindow) { return std::int32_t {1}; };
    entries.clearOwnerWindow = [] { return std::int32_t {1}; };
    entries.openArchive = [](ArchiverWindow, const char* file, std::uint32_t) {
        g_member = 0;
        return Accepts(file) ? reinterpret_cast<ArchiveHandle>(0x1234) : nullptr;
    };
    entries.closeArchive = [](ArchiveHandle) { return std::int32_t {0}; };
    entries.findFirst = [](ArchiveHandle, const char*, ArchiveMemberInfo* info) { return FakeFind(info); };
    entries.findNext = [](ArchiveHandle, ArchiveMemberInfo* info) { return FakeFind(info); };
    entries.getAttribute = [](ArchiveHandle) { return std::int32_t {0x20}; };
    entries.getCreateTimeEx = FakeTimeEx;
    entries.getAccessTimeEx = FakeTimeEx;
    entries.getWriteTimeEx = FakeTimeEx;
    entries.getCreateTime = [](ArchiveHandle) { return g_seconds; };
    entries.getAccessTime = [](ArchiveHandle) { return g_seconds; };
    entries.getWriteTime = [](ArchiveHandle) { return g_seconds; };
    entries.getDate = [](ArchiveHandle) { return g_dosDate; };
    entries.getTime = [](ArchiveHandle) { return g_dosTime; };
    entries.setEnumMembersProc = [](ArchiverEnumMembersCallback) { return std::int32_t {1}; };
    entries.clearEnumMembersProc = [] { return std::int32_t {1}; };
#ifdef FAKE_WITHOUT_OPTIONAL
    entries.setEnumMembersProc = nullptr;
    entries.clearEnumMembersProc = nullptr;
#endif
#ifdef FAKE_WITHOUT_FIND_NEXT
    entries.findNext = nullptr;
#endif
    return entries;
}

const ArchiverEntries g_entries = MakeEntries();

}  // namespace

ARCHIVER_EXPORT const ArchiverEntries* ArchiverGetEntries()
{
    return &g_entries;
}
