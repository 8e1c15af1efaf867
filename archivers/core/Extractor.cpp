/*
 * Writes archive members into a confined destination folder. Each member first passes Prepare,
 * which checks the folder, cancellation, the name and the kind, then picks the path: Destination,
 * and AskProgram when the program set a member callback. ShouldReplace then decides whether to
 * overwrite. WriteFiles creates the files and lets the producer push data once through a FileSink
 * that hands it to every target. Complete commits each file and records in m_landed where it went.
 * Folder times gathered in Prepare are applied only by Finish. Hard links are written either
 * together with their file (ExtractNamesOfOneFile) or as copies of a file already landed
 * (ExtractCopy with Landed).
 */
#include "archivers/core/Extractor.h"

#include "archivers/core/MemberName.h"
#include "archivers/core/Outcome.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"

#include <algorithm>
#include <cstring>

namespace zqarc {
namespace {

// A progress report goes out once at least 65536 bytes have been written since the last one, or
// when the member's full size is reached; between reports only cancellation is polled.
constexpr std::uint64_t kProgressStep = 1 << 16;

// An all-zero FILETIME means the member carries no such time, so it is neither compared nor
// applied.
bool IsZero(const plat::FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

ArchiverFileTime ToRecord(const plat::FILETIME& time)
{
    return {time.dwLowDateTime, time.dwHighDateTime};
}

// Makes the destination a prefix that a relative name can be appended to: "C:\out" becomes
// "C:\out\", while "C:\out/" is kept as it is.
std::string WithBackslash(std::string path)
{
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    return path;
}

// No separator is inserted, so `folder` must already end with one, as m_destination does; "out\"
// with "a/b.txt" gives "out\a\b.txt".
std::string JoinBackslash(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    for (char c : name)
        path += c == '/' ? '\\' : c;
    return path;
}

// Any producer error other than bad data or an unsupported method gets the general archive-reading
// message.
const char* WhyNotProduced(int error)
{
    switch (error) {
    case kArchiverErrorBadData:
        return "データが壊れています";
    case kArchiverErrorNotSupported:
        return "暗号化されているか対応していない圧縮法のため展開できません";
    default:
        return "書庫を読み出せません";
    }
}

// Why a member of `kind` is never written.
const char* WhyNotWritten(MemberKind kind)
{
    switch (kind) {
    case MemberKind::kLink:
        return "シンボリックリンクのため展開しません";
    case MemberKind::kHardLink:
        return "リンク先が書庫にないハードリンクのため展開しません";
    case MemberKind::kDevice:
        return "デバイスファイルのため展開しません";
    case MemberKind::kPipe:
        return "名前付きパイプのため展開しません";
    default:
        return "特殊なファイルのため展開しません";
    }
}

// Only plain files and folders are written; every other kind is refused in Prepare with its
// WhyNotWritten line.
bool IsWritable(MemberKind kind)
{
    return kind == MemberKind::kFile || kind == MemberKind::kDirectory;
}

}  // namespace

// One file being written: the member, where it goes, and how its writing went.
struct Extractor::Target {
    // The member whose name, size and times are used; not owned, so it must outlive the write.
    const Member* member = nullptr;
    // The path inside the destination that the file is created at.
    plat::NameComponents components;
    // Open from creation in WriteFiles or ExtractCopy until Commit in Complete.
    std::unique_ptr<plat::ConfinedFile> file;
    // Zero while every write succeeded; otherwise the error of the first failed write, after which
    // FileSink skips this target.
    plat::DWORD writeError = 0;
};

namespace {

// Hands the data to every file being written and reports progress on the
// first one's name; a file that fails drops out, the others go on.
class FileSink final : public DataSink {
public:
    // Holds references only: the targets vector must stay alive and unresized while the producer
    // runs.
    FileSink(std::vector<Extractor::Target>& targets, Session& session) : m_targets(targets), m_session(session) {}

    // False when every file has failed or the session asks to stop, which makes the producer stop.
    bool Write(const void* data, std::size_t size) override
    {
        return Each([&](plat::ConfinedFile& file) { return file.Write(data, size) != plat::FALSE; }) && Advance(size);
    }

    // A hole is written as a hole in each file and counts toward progress like written bytes.
    bool Skip(std::uint64_t size) override
    {
        return Each([&](plat::ConfinedFile& file) { return file.WriteHole(size) != plat::FALSE; }) && Advance(size);
    }

private:
    // Does `step` on every file still being written; true when one took it.
    template <typename Step>
    bool Each(Step step)
    {
        // With two targets where only the second write fails, `taken` is still true and the second
        // gets its error; when both fail, false stops the producer.
        bool taken = false;
        for (Extractor::Target& target : m_targets) {
            if (target.writeError != 0)
                continue;
            if (step(*target.file))
                taken = true;
            else
                target.writeError = plat::GetLastError();
        }
        return taken;
    }

    // Bytes are counted once, not once per target, and reported against the first target's member.
    bool Advance(std::uint64_t size)
    {
        const Member& first = *m_targets.front().member;
        m_done += size;
        // For a member of 200000 bytes written in 65536-byte pieces, reports go out at 65536,
        // 131072 and 196608, and at 200000 because the total equals the size.
        if (m_done - m_reported >= kProgressStep || m_done == first.size) {
            m_reported = m_done;
            return m_session.Progress(kArchiverProgressWrite, first.name, first.size, m_done);
        }
        return !m_session.Cancelled();
    }

private:
    std::vector<Extractor::Target>& m_targets;
    Session& m_session;
    std::uint64_t m_done = 0;
    std::uint64_t m_reported = 0;
};

}  // namespace

// When the folder cannot be opened, the failure is reported once here; IsOpen is then false and
// every Prepare answers a write error.
Extractor::Extractor(const std::string& destination, Session& session, Overwrite overwrite, bool keepPaths)
    : m_folder(destination),
      m_destination(WithBackslash(destination)),
      m_session(session),
      m_overwrite(overwrite),
      m_keepPaths(keepPaths)
{
    if (!m_folder.IsOpen())
        m_session.Line(destination + " ... 展開先フォルダを開けません: " + plat::FormatMessage(m_folder.GetOpenError()));
}

Extractor::~Extractor() = default;

// Reports "name ... why" and passes `error` back, so a caller can report and return in one
// expression.
int Extractor::Fail(const Member& member, const std::string& why, int error)
{
    m_session.Line(member.name + " ... " + why);
    return error;
}

// Prepare answers false both for a skip (answer 0) and for an error, and a file is created only
// when it answers true.
int Extractor::Extract(const Member& member, const std::function<int(DataSink&)>& produce)
{
    std::vector<Target> targets(1);
    int answer = kArchiverOk;
    if (!Prepare(member, &targets[0].components, &answer))
        return answer;
    targets[0].member = &member;
    return WriteFiles(targets, produce);
}

// Each name is prepared as a plain file on its own. Those that pass share one call to `produce`,
// and every answer goes into Outcome.
int Extractor::ExtractNamesOfOneFile(const std::vector<Member>& members, const std::function<int(DataSink&)>& produce)
{
    Outcome outcome;
    std::vector<Target> targets;
    for (const Member& member : members) {
        Target target;
        int answer = kArchiverOk;
        // Each name is decided on its own; as a file of its own it is a file.
        Member file = member;
        file.kind = MemberKind::kFile;
        if (Prepare(file, &target.components, &answer)) {
            target.member = &member;
            targets.push_back(std::move(target));
        }
        outcome.Note(answer);
    }
    // When no name passed Prepare, the producer is not called at all.
    if (!targets.empty())
        outcome.Note(WriteFiles(targets, produce));
    return outcome.Result();
}

// Cancellation and an unopened folder are checked before any name is looked at, so nothing is
// touched on disk after the program asked to stop.
bool Extractor::Prepare(const Member& member, plat::NameComponents* components, int* answer)
{
    *answer = kArchiverOk;
    if (!IsOpen()) {
        *answer = kArchiverErrorWrite;
        return false;
    }
    if (m_session.Cancelled()) {
        *answer = kArchiverErrorCancelled;
        return false;
    }
    // "." is the destination folder itself: there as a folder, nothing to
    // write; as a file, it would take the folder's place.
    if (member.IsDestination() && member.IsDirectory())
        return false;
    // Unsafe names are refused with a line, unlike the silent skip of a "." folder above.
    if (!member.IsSafe() || member.IsDestination()) {
        *answer = Fail(member, "安全でない名前のため展開しません", kArchiverErrorUnsafeName);
        return false;
    }
    if (!IsWritable(member.kind)) {
        *answer = Fail(member, WhyNotWritten(member.kind), kArchiverErrorUnsafeName);
        return false;
    }
    // Without kept paths, folders are not created at all, since every file goes straight into the
    // destination.
    if (member.IsDirectory() && !m_keepPaths)
        return false;
    // Set when the program was consulted about this member; ShouldReplace then lets the program's
    // choice stand over the overwrite rule.
    bool asked = false;
    if (!Destination(member, components, &asked, answer))
        return false;
    // A folder's time is recorded only when the folder was made and the member has a write time;
    // Finish applies it later.
    if (member.IsDirectory()) {
        if (!m_folder.CreateFolders(*components))
            *answer = Fail(member, "フォルダを作成できません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
        else if (!IsZero(member.write))
            m_folderTimes.emplace_back(*components, member.write);
        return false;
    }
    return ShouldReplace(member, *components, asked, answer);
}

// With paths dropped, only the last component is kept: {a, b, c.txt} becomes {c.txt}. Only files
// are offered to the program, and only when its callback is set.
bool Extractor::Destination(const Member& member, plat::NameComponents* components, bool* asked, int* error)
{
    *components = HostPathOf(member);
    if (!m_keepPaths)
        *components = plat::NameComponents{components->back()};
    if (m_session.EnumMembers() == nullptr || member.IsDirectory())
        return true;
    return AskProgram(member, components, asked, error);
}

// Sizes are clamped to the record's 32-bit fields, so a 5 GiB member is reported as 0xFFFFFFFF.
bool Extractor::AskProgram(const Member& member, plat::NameComponents* components, bool* asked, int* error)
{
    ArchiverEnumMemberInfo info {};
    info.recordSize = sizeof info;
    info.stage = kArchiverEnumExtract;
    info.originalSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(member.size, 0xFFFFFFFFu));
    info.compressedSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(member.packedSize, 0xFFFFFFFFu));
    info.attributes = member.attributes;
    info.crc = member.crc;
    info.creationTime = ToRecord(member.creation);
    info.accessTime = ToRecord(member.access);
    info.writeTime = ToRecord(member.write);
    const std::string original = JoinBackslash(m_destination, ProgramName(*components));
    if (!CopyToField(member.name, info.memberName, sizeof info.memberName) ||
        !CopyToField(original, info.destination, sizeof info.destination)) {
        // The program's record cannot carry names this long. It is asked
        // about a file in the way only: with none there is nothing to ask.
        if (IsFree(*components))
            return true;
        *error = Fail(member, "名前が長すぎるため、同じ名前のファイルをどうするか問い合わせられず展開しません",
                      kArchiverErrorTooLarge);
        return false;
    }
    *asked = true;
    // A zero answer from the program means "do not write this member": cancelled when the session
    // says so, otherwise a skip that answers 0.
    if (m_session.EnumMembers()(&info) == 0) {
        *error = m_session.Cancelled() ? kArchiverErrorCancelled : kArchiverOk;
        return false;
    }
    // If the program left the field without a terminator, `chosen` is empty: it cannot equal
    // `original`, and being shorter than the destination it fails the inside check.
    const void* end = std::memchr(info.destination, '\0', sizeof info.destination);
    const std::string chosen = end == nullptr ? std::string() : std::string(info.destination);
    if (chosen == original)
        return true;
    // The program may pick another name, but only inside the destination.
    plat::NameComponents renamed;
    // With destination "C:\out\", "C:\out\x\y.txt" is accepted as {x, y.txt}; the destination
    // itself, or any path not starting with it, is refused.
    const bool inside = chosen.size() > m_destination.size() &&
                        chosen.compare(0, m_destination.size(), m_destination) == 0 &&
                        SplitProgramPath(chosen.substr(m_destination.size()), &renamed);
    if (!inside) {
        *error = Fail(member, "展開先フォルダの外へは展開しません", kArchiverErrorUnsafeName);
        return false;
    }
    *components = renamed;
    return true;
}

// Only "not found" answers count as free, so an entry that cannot be examined for another reason
// is treated as taken.
bool Extractor::IsFree(const plat::NameComponents& components) const
{
    plat::WIN32_FILE_ATTRIBUTE_DATA existing;
    if (m_folder.GetEntry(components, &existing))
        return false;
    const plat::DWORD why = plat::GetLastError();
    return why == plat::ERROR_FILE_NOT_FOUND || why == plat::ERROR_PATH_NOT_FOUND;
}

// A missing entry is written and a real folder is refused. A folder that is a reparse point goes
// on to the overwrite rule like a file. Under kNewer the member must be strictly later, so equal
// times skip it with answer 0, and so does a member with no write time.
bool Extractor::ShouldReplace(const Member& member, const plat::NameComponents& components, bool asked, int* error)
{
    plat::WIN32_FILE_ATTRIBUTE_DATA existing;
    if (!m_folder.GetEntry(components, &existing)) {
        const plat::DWORD why = plat::GetLastError();
        if (why == plat::ERROR_FILE_NOT_FOUND || why == plat::ERROR_PATH_NOT_FOUND)
            return true;
        *error = Fail(member, "展開先を調べられません: " + plat::FormatMessage(why), kArchiverErrorWrite);
        return false;
    }
    if ((existing.dwFileAttributes & plat::FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (existing.dwFileAttributes & plat::FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        *error = Fail(member, "同じ名前のフォルダがあるため展開できません", kArchiverErrorWrite);
        return false;
    }
    if (asked || m_overwrite == Overwrite::kAlways)
        return true;
    if (!IsZero(member.write) && plat::CompareFileTime(&member.write, &existing.ftLastWriteTime) > 0)
        return true;
    m_session.Line(member.name + " ... 既存のファイルが新しいか同じ日時のため展開しません");
    *error = kArchiverOk;
    return false;
}

// Targets whose file cannot be created are reported and left out; the rest are moved into `open`,
// leaving their entries in `targets` moved-from.
int Extractor::WriteFiles(std::vector<Target>& targets, const std::function<int(DataSink&)>& produce)
{
    Outcome outcome;
    std::vector<Target> open;
    for (Target& target : targets) {
        target.file = m_folder.CreateFile(target.components);
        if (target.file)
            open.push_back(std::move(target));
        else
            outcome.Note(Fail(*target.member, "ファイルを作成できません: " + plat::FormatMessage(plat::GetLastError()),
                              kArchiverErrorWrite));
    }
    if (open.empty())
        return outcome.Result();
    const Member& first = *open.front().member;
    // The begin report is made once, for the first target only; an abort there returns before the
    // producer runs.
    if (!m_session.Progress(kArchiverProgressBegin, first.name, first.size, 0))
        return kArchiverErrorCancelled;
    FileSink sink(open, m_session);
    const int produced = produce(sink);
    // Every open target is completed with the producer's single result.
    for (Target& target : open)
        outcome.Note(Complete(target, produced));
    return outcome.Result();
}

// Cancellation is checked first, then this target's own write error, then the producer's result,
// so a file is committed only when all three passed.
int Extractor::Complete(Target& target, int produced)
{
    const Member& member = *target.member;
    if (m_session.Cancelled())
        return Fail(member, "中断しました", kArchiverErrorCancelled);
    if (target.writeError != 0)
        return Fail(member, "書き込めません: " + plat::FormatMessage(target.writeError), kArchiverErrorWrite);
    if (produced != kArchiverOk)
        return Fail(member, WhyNotProduced(produced), produced);
    plat::ConfinedFileInfo info;
    info.creation = member.creation;
    info.access = member.access;
    info.write = member.write;
    info.attributes = member.attributes;
    info.permissions = member.permissions;
    if (!target.file->Commit(info, true))
        return Fail(member, "書き込めません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
    // A later write under the same member name replaces the earlier entry, which is why Landed
    // gives the last one.
    m_landed[member.name] = target.components;
    m_session.Progress(kArchiverProgressEnd, member.name, member.size, member.size);
    m_session.Done(member.name + " ... 展開");
    return kArchiverOk;
}

const plat::NameComponents* Extractor::Landed(const std::string& name) const
{
    const auto found = m_landed.find(name);
    return found == m_landed.end() ? nullptr : &found->second;
}

// Writes a hard link whose file this extraction already landed: prepared as a plain file, filled
// by copying from `from`, then completed as if produced without error.
int Extractor::ExtractCopy(const Member& member, const plat::NameComponents& from)
{
    Target target;
    target.member = &member;
    Member file = member;
    file.kind = MemberKind::kFile;
    int answer = kArchiverOk;
    if (!Prepare(file, &target.components, &answer))
        return answer;
    target.file = m_folder.CreateFile(target.components);
    if (!target.file)
        return Fail(member, "ファイルを作成できません: " + plat::FormatMessage(plat::GetLastError()), kArchiverErrorWrite);
    if (!m_session.Progress(kArchiverProgressBegin, member.name, member.size, 0))
        return kArchiverErrorCancelled;
    if (!m_folder.CopyInto(from, *target.file))
        return Fail(member, "リンク先のファイルを読めません: " + plat::FormatMessage(plat::GetLastError()),
                    kArchiverErrorRead);
    return Complete(target, kArchiverOk);
}

void Extractor::Finish()
{
    // Deepest first, so that writing a folder's time is not undone by
    // what is written into it afterwards.
    for (auto it = m_folderTimes.rbegin(); it != m_folderTimes.rend(); ++it)
        m_folder.SetFolderTimes(it->first, nullptr, &it->second);
    // Cleared so that a second call applies nothing again.
    m_folderTimes.clear();
}

}  // namespace zqarc
