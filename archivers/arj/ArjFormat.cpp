/*
 * Extracts ARJ archives by running the outside arj program into a private staging folder and then
 * moving the results into the destination. Run checks the command line and reads the headers
 * itself. If any member name is unsafe or any member is encrypted, it refuses the whole archive
 * before arj starts. Adopt then walks what arj wrote and hands to the Extractor only those files
 * whose names the headers list. Each file goes through CheckingSink, so its CRC-32 must match the
 * header's. The staging folder and everything in it are removed when Run returns; Check and List
 * use the header reader alone.
 */
#include "archivers/arj/ArjFormat.h"

#include "archivers/arj/ArjArchive.h"
#include "archivers/core/CommandLine.h"
#include "archivers/core/Extractor.h"
#include "archivers/core/MemberName.h"
#include "archivers/core/TextCodec.h"
#include "platform/FileApi.h"
#include "platform/FindApi.h"
#include "platform/LastError.h"
#include "platform/ProcessRun.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

#include <algorithm>
#include <functional>
#include <map>

namespace zqarc {
namespace {

// At most 64 KiB of arj's output is collected.
constexpr std::size_t kOutputLimit = 1 << 16;
constexpr std::size_t kChunk = 1 << 16;

// An empty folder in the private temporary folder, removed with what it
// holds when the object goes.
class StagingFolder {
public:
    StagingFolder()
    {
        // GetTempFileName makes a file with an unused name; deleting it and creating a folder
        // under that name gives an empty folder. If any step fails, m_path stays empty, which Run
        // reports as a write error.
        const std::string name = plat::GetTempFileName(plat::GetTempPath(), "ZQJ");
        if (!name.empty() && plat::DeleteFile(name) && plat::CreateDirectory(name))
            m_path = name;
    }
    ~StagingFolder()
    {
        if (!m_path.empty())
            Remove(m_path);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    // Depth first: the entries are removed before the folder itself, since only an empty folder
    // can be removed. A directory that is a reparse point goes to DeleteFile instead of being
    // walked.
    static void Remove(const std::string& folder)
    {
        plat::WIN32_FIND_DATA data;
        plat::HANDLE find = plat::FindFirstFile(folder + "\\*", &data);
        if (find != plat::INVALID_HANDLE_VALUE) {
            do {
                const std::string path = folder + "\\" + data.cFileName;
                if (data.cFileName == "." || data.cFileName == "..")
                    continue;
                const bool realFolder = (data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                        (data.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) == 0;
                if (realFolder)
                    Remove(path);
                else
                    plat::DeleteFile(path);
            } while (plat::FindNextFile(find, &data));
            plat::FindClose(find);
        }
        plat::RemoveDirectory(folder);
    }

    std::string m_path;
};

// Refuses what arj must not be given: unsafe names, encrypted members.
bool Acceptable(const std::vector<ArjEntry>& entries, Session& session)
{
    // Every member is checked rather than stopping at the first refusal, so each refused member
    // gets its own line.
    bool acceptable = true;
    for (const ArjEntry& entry : entries) {
        if (!entry.IsMember())
            continue;
        const Member member = MemberOf(entry);
        if (!member.IsSafe()) {
            session.Line(member.name + " ... 安全でない名前を含むため書庫を展開しません");
            acceptable = false;
        } else if (entry.IsEncrypted()) {
            session.Line(member.name + " ... 暗号化されているため展開できません");
            acceptable = false;
        }
    }
    return acceptable;
}

// Declared ahead because CopyStaged, defined first, calls it.
int CopyFile(const std::string& path, DataSink& sink);

// Hands the data on, counting their CRC on the way.
class CheckingSink final : public DataSink {
public:
    explicit CheckingSink(DataSink& next) : m_next(next) {}
    bool Write(const void* data, std::size_t size) override
    {
        m_crc = UpdateArjCrc(m_crc, data, size);
        return m_next.Write(data, size);
    }
    bool Skip(std::uint64_t size) override
    {
        // A skipped range enters the CRC as zero bytes, fed in steps of at most 4096, before the
        // skip is passed on.
        static const char kZeros[4096] = {};
        for (std::uint64_t left = size; left > 0;) {
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof kZeros));
            m_crc = UpdateArjCrc(m_crc, kZeros, step);
            left -= step;
        }
        return m_next.Skip(size);
    }
    std::uint32_t Crc() const { return m_crc; }

private:
    DataSink& m_next;
    // Starts at 0, the value from which UpdateArjCrc begins a new CRC.
    std::uint32_t m_crc = 0;
};

// Copies a file arj wrote, which must match the CRC its header gives.
int CopyStaged(const std::string& path, const ArjEntry& entry, DataSink& target)
{
    CheckingSink sink(target);
    const int copied = CopyFile(path, sink);
    // A copy error is answered as it is; only a complete copy is compared with the header's CRC,
    // and a mismatch becomes kArchiverErrorBadData.
    return copied != kArchiverOk || sink.Crc() == entry.crc ? copied : kArchiverErrorBadData;
}

int CopyFile(const std::string& path, DataSink& sink)
{
    plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (file == plat::INVALID_HANDLE_VALUE)
        return kArchiverErrorRead;
    std::string buffer(kChunk, '\0');
    int result = kArchiverOk;
    // Reads in 64 KiB chunks until ReadFile gives 0 bytes at the end of the file; a read or write
    // failure stops the copy with its own error.
    for (;;) {
        plat::DWORD got = 0;
        if (!plat::ReadFile(file, buffer.data(), static_cast<plat::DWORD>(buffer.size()), &got)) {
            result = kArchiverErrorRead;
            break;
        }
        if (got == 0)
            break;
        if (!sink.Write(buffer.data(), got)) {
            result = kArchiverErrorWrite;
            break;
        }
    }
    plat::CloseHandle(file);
    return result;
}

using EntriesByName = std::map<std::string, const ArjEntry*>;

// Moves what arj wrote below `folder` (`relative`: the names as stored)
// into the destination through the extractor; only files the archive's
// headers name, with the data those headers describe.
void Adopt(const std::string& folder, const std::string& relative, const EntriesByName& entries, Extractor& extractor,
           Session& session, int* result)
{
    plat::WIN32_FIND_DATA data;
    plat::HANDLE find = plat::FindFirstFile(folder + "\\*", &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return;
    do {
        if (data.cFileName == "." || data.cFileName == "..")
            continue;
        const std::string path = folder + "\\" + data.cFileName;
        // The stored form of the name: the levels below the staging folder joined by "/", so it
        // can be looked up among the header names; e.g. relative "docs" and file "a.txt" give
        // "docs/a.txt".
        const std::string storedName = (relative.empty() ? "" : relative + "/") + plat::NameToHost(data.cFileName);
        Member member;
        SetMemberPath(member, DecodeArchiveText(storedName));
        // Only the read-only and archive bits are carried over.
        member.attributes = data.dwFileAttributes & (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_ARCHIVE);
        member.write = data.ftLastWriteTime;
        member.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // Reparse points are classed as links before the directory test, so a linked folder is not
        // treated as a directory.
        if ((data.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            member.kind = MemberKind::kLink;
        else if ((data.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0)
            member.kind = MemberKind::kDirectory;
        const auto entry = entries.find(storedName);
        // A file that arj wrote but no header names is skipped and never reaches the destination.
        if (member.kind == MemberKind::kFile && entry == entries.end())
            continue;
        const int extracted = extractor.Extract(member, [&](DataSink& sink) { return CopyStaged(path, *entry->second, sink); });
        // Only the first failure is kept in *result; later members are still extracted.
        if (extracted != kArchiverOk && *result == kArchiverOk)
            *result = extracted;
        // The recursion comes after the folder itself has gone to the extractor, so the folder is
        // handled before its contents.
        if (member.IsDirectory())
            Adopt(path, storedName, entries, extractor, session, result);
    } while (!session.Cancelled() && plat::FindNextFile(find, &data));
    plat::FindClose(find);
}

int ResultOfArj(plat::DWORD exitCode)
{
    // Exit code 0 or 1 counts as success, 3 as bad data, and any other code as a failure of the
    // program.
    switch (exitCode) {
    case 0:
    case 1:  // a warning: arj extracted what it could
        return kArchiverOk;
    case 3:
        return kArchiverErrorBadData;
    default:
        return kArchiverErrorProgram;
    }
}

}  // namespace

// True only when the headers read through to the end without damage.
bool ArjFormat::Check(const std::string& file)
{
    std::vector<ArjEntry> entries;
    return ReadArjEntries(file, &entries) == kArchiverOk;
}

// For a damaged archive, the members read before the damage are still listed, and the error is
// answered with them.
int ArjFormat::List(const std::string& file, std::vector<Member>* members)
{
    std::vector<ArjEntry> entries;
    const int read = ReadArjEntries(file, &entries);
    for (const ArjEntry& entry : entries) {
        if (entry.IsMember())
            members->push_back(MemberOf(entry));
    }
    return read;
}

int ArjFormat::Run(const std::vector<std::string>& words, Session& session)
{
    // Only the extract command "x" (either case) is accepted.
    if (words.empty() || (words[0] != "x" && words[0] != "X")) {
        session.Line((words.empty() ? std::string() : words[0]) + " ... 展開 (x) のほかにはできません");
        return kArchiverErrorCommand;
    }
    // "u" is the only switch; it makes existing files be overwritten only by newer ones (see the
    // Extractor below).
    SwitchSet switches({"u"});
    std::size_t at = 1;
    for (; at < words.size() && IsSwitchWord(words[at]); ++at) {
        if (!switches.Add(words[at])) {
            session.Line(words[at] + " ... 不明なスイッチです");
            return kArchiverErrorCommand;
        }
    }
    if (at == words.size()) {
        session.Line("書庫の名前がありません");
        return kArchiverErrorCommand;
    }
    const std::string archive = words[at++];
    // The word after the archive is the destination only when IsFolderWord accepts it; otherwise
    // the archive's own folder is used. Any further words are not read.
    const std::string folder = at < words.size() && IsFolderWord(words[at]) ? words[at] : FolderOfPath(archive);
    std::vector<ArjEntry> entries;
    const int read = ReadArjEntries(archive, &entries);
    if (read != kArchiverOk) {
        session.Line(archive + (read == kArchiverErrorNotArchive ? " ... ARJ 書庫ではありません" : " ... 書庫が壊れています"));
        return read;
    }
    // Every refusal happens here, before arj is started.
    if (!Acceptable(entries, session))
        return kArchiverErrorUnsafeName;
    StagingFolder staging;
    if (staging.Path().empty()) {
        session.Line("作業フォルダを作成できません");
        return kArchiverErrorWrite;
    }
    std::string output;
    plat::DWORD exitCode = 0;
    const std::vector<std::string> argv = {"arj", "x", "-y", plat::ToHost(archive), plat::ToHost(staging.Path()) + "/"};
    if (!plat::RunProcess(argv, kOutputLimit, &output, &exitCode)) {
        session.Line("arj を起動できません: " + plat::FormatMessage(plat::GetLastError()));
        return kArchiverErrorProgram;
    }
    // A failing exit code is reported, but adoption still runs. Files arj did write are still
    // taken, each checked by its CRC, and arj's code, already in `result`, stays the answer over
    // later errors.
    const int arjResult = ResultOfArj(exitCode);
    if (arjResult != kArchiverOk)
        session.Line(archive + " ... arj が失敗しました (" + std::to_string(exitCode) + ")");
    Extractor extractor(folder, session, switches.Has("u") ? Overwrite::kNewer : Overwrite::kAlways, true);
    if (!extractor.IsOpen())
        return kArchiverErrorWrite;
    EntriesByName byName;
    // Keyed by the name as stored; for a duplicate name, emplace keeps the first entry.
    for (const ArjEntry& entry : entries)
        byName.emplace(entry.name, &entry);
    int result = arjResult;
    Adopt(staging.Path(), {}, byName, extractor, session, &result);
    extractor.Finish();
    // `staging` goes out of scope after the Extractor is finished, so the staging folder is
    // removed only once adoption is over.
    return result;
}

}  // namespace zqarc
