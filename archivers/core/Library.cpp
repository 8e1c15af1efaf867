/*
 * Adapts a Format to the entry points of an archiver library, with most entry points taking m_lock
 * so calls run one at a time. Command builds a Session, runs the split command line through the
 * format and keeps the output for GetOutputEx. OpenArchive lists the whole archive at once into a
 * Listing owned by m_listings and keyed by its own address. FindFirst and FindNext step through
 * that listing with a wildcard, and the Get* calls read the member found last. Exceptions are
 * turned into error codes at each entry point.
 */
#include "archivers/core/Library.h"

#include "archivers/core/CommandLine.h"
#include "archivers/core/Wildcard.h"
#include "platform/TimeApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zqarc {
namespace {

// Clears the running flag however the command ends.
class RunningFlag {
public:
    // Set on construction and cleared in the destructor, so an early return or exception still
    // clears it. GetRunning reads it without the lock and so can see a command that is running.
    explicit RunningFlag(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    std::atomic<bool>& m_flag;
};

bool IsZero(const plat::FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

// The member's local MS-DOS date and time words; false when it has no
// write time or one outside the DOS range.
bool DosWords(const Member& member, plat::WORD* date, plat::WORD* time)
{
    // DOS stamps are local time, so the UTC write time is converted first.
    plat::FILETIME local;
    return !IsZero(member.write) && plat::FileTimeToLocalFileTime(&member.write, &local) &&
           plat::FileTimeToDosDateTime(&local, date, time);
}

// 0 picks the creation time, 1 the access time, and any other value the write time.
const plat::FILETIME& TimeOf(const Member& member, int which)
{
    return which == 0 ? member.creation : which == 1 ? member.access : member.write;
}

// 0x100000000 and anything larger become 0xFFFFFFFF.
std::uint32_t Clamped(std::uint64_t size)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
}

// Every member is listed whatever its size or the length of its path: the
// record's sizes stop at 0xFFFFFFFF and GetOriginalSizeEx gives them whole;
// a path too long for the record leaves its field empty, rather than cut
// to a name that may be another member's, and GetFileNameEx gives it.
void FillRecord(const Member& member, ArchiveMemberInfo* info)
{
    std::memset(info, 0, sizeof *info);
    // Strictly less, so the zeroed field keeps a terminator; a name exactly as long as the field
    // leaves it empty.
    if (member.name.size() < sizeof info->fileName)
        std::memcpy(info->fileName, member.name.data(), member.name.size());
    info->originalSize = Clamped(member.size);
    info->compressedSize = Clamped(member.packedSize);
    info->crc = member.crc;
    // Packed size per thousand of the original: 300 of 1000 gives 300, and a packed size 70 times
    // the original would give 70000, clipped to 65535. An empty member gives 0 instead of dividing
    // by zero.
    info->ratio = member.size == 0 ? 0 : static_cast<std::uint16_t>(std::min<std::uint64_t>(member.packedSize * 1000 / member.size, 0xFFFF));
    // When there are no DOS words, both fields stay zero from the memset.
    DosWords(member, &info->dosDate, &info->dosTime);
    info->attributes = member.attributes;
    CopyToField(member.method, info->method, sizeof info->method);
}

}  // namespace

struct Library::Listing {
    // The whole listing, kept for as long as the handle is open.
    std::vector<Member> members;
    // What ListChecked answered; FindNext reports it in place of the end of the list.
    std::int32_t error = kArchiverOk;
    std::string pattern;
    std::size_t next = 0;
    // The member found last, pointing into `members`; null before FindFirst and after the end.
    const Member* current = nullptr;
};

Library::Library(Format& format) : m_format(format) {}

Library::~Library() = default;

std::int32_t Library::Command(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    std::lock_guard lock(m_lock);
    RunningFlag running(m_running);
    // Cleared before running, so a command that throws leaves no earlier output behind.
    m_output.clear();
    try {
        Session session(window, output, outputSize, m_callbacks, m_format.AbortsOnZero());
        int result = kArchiverErrorCommand;
        if (commandLine == nullptr)
            session.Line("コマンドラインがありません");
        else
            result = Run(commandLine, session);
        session.Finish();
        m_output = session.Whole();
        // A cancellation seen by the session takes precedence over the format's own result.
        return session.Cancelled() ? kArchiverErrorCancelled : result;
    } catch (...) {
        return kArchiverErrorWrite;
    }
}

// Catching here rather than in Command keeps the session, so its Finish and Whole still run after
// a failure.
int Library::Run(const char* commandLine, Session& session)
{
    // What the command said before it failed is still the program's to see.
    try {
        return m_format.Run(SplitCommandLine(commandLine), session);
    } catch (...) {
        session.Line("処理を続けられませんでした");
        return kArchiverErrorWrite;
    }
}

// Answers the full length capped at INT32_MAX, whatever was copied, so the caller can size its
// buffer.
std::int32_t Library::GetOutputEx(char* output, std::uint32_t size)
{
    std::lock_guard lock(m_lock);
    if (output != nullptr && size > 0)
        CopyToField(m_output, output, size);
    return static_cast<std::int32_t>(std::min<std::size_t>(m_output.size(), INT32_MAX));
}

std::uint16_t Library::GetVersion() const
{
    return m_format.Version();
}

std::int32_t Library::GetRunning() const
{
    return m_running ? 1 : 0;
}

std::int32_t Library::CheckArchive(const char* file, std::int32_t)
{
    std::lock_guard lock(m_lock);
    try {
        return file != nullptr && m_format.Check(file) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// There is no settings dialog; answers 0.
std::int32_t Library::ConfigDialog(ArchiverWindow, char*, std::int32_t)
{
    return 0;
}

std::int32_t Library::GetBackGroundMode()
{
    std::lock_guard lock(m_lock);
    return m_backGroundMode;
}

std::int32_t Library::SetBackGroundMode(std::int32_t mode)
{
    std::lock_guard lock(m_lock);
    m_backGroundMode = mode;
    return 1;
}

std::int32_t Library::SetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    std::lock_guard lock(m_lock);
    m_callbacks.ownerWindow = window;
    m_callbacks.progress = callback;
    return 1;
}

std::int32_t Library::KillOwnerWindowEx(ArchiverWindow)
{
    return ClearOwnerWindow();
}

std::int32_t Library::ClearOwnerWindow()
{
    std::lock_guard lock(m_lock);
    m_callbacks.ownerWindow = nullptr;
    m_callbacks.progress = nullptr;
    return 1;
}

std::int32_t Library::SetEnumMembersProc(ArchiverEnumMembersCallback callback)
{
    std::lock_guard lock(m_lock);
    m_callbacks.enumMembers = callback;
    return 1;
}

std::int32_t Library::ClearEnumMembersProc()
{
    return SetEnumMembersProc(nullptr);
}

std::int32_t Library::SetRenameProc(ArchiverRenameCallback callback)
{
    std::lock_guard lock(m_lock);
    m_callbacks.rename = callback;
    return 1;
}

// A listing that failed partway still opens when some members were read; the error then appears at
// the end of FindNext. The handle stays valid while the map entry holds the Listing.
ArchiveHandle Library::OpenArchive(ArchiverWindow, const char* file, std::uint32_t)
{
    std::lock_guard lock(m_lock);
    try {
        if (file == nullptr)
            return nullptr;
        auto listing = std::make_unique<Listing>();
        listing->error = m_format.ListChecked(file, &listing->members);
        if (listing->error != kArchiverOk && listing->members.empty())
            return nullptr;
        ArchiveHandle handle = listing.get();
        m_listings.emplace(handle, std::move(listing));
        return handle;
    } catch (...) {
        return nullptr;
    }
}

std::int32_t Library::CloseArchive(ArchiveHandle archive)
{
    std::lock_guard lock(m_lock);
    // Only a handle that is still open erases one entry; an unknown or already closed handle
    // answers a handle error.
    return m_listings.erase(archive) == 1 ? kArchiverOk : kArchiverErrorHandle;
}

Library::Listing* Library::Find(ArchiveHandle archive)
{
    const auto found = m_listings.find(archive);
    return found == m_listings.end() ? nullptr : found->second.get();
}

// `current` is cleared first, so the Get* calls fail after the end of the list. Matching ignores
// case: "*.txt" skips "a.bin" and takes "B.TXT".
std::int32_t Library::Next(Listing& listing, ArchiveMemberInfo* info)
{
    listing.current = nullptr;
    while (listing.next < listing.members.size()) {
        const Member& member = listing.members[listing.next++];
        if (!MatchWildcard(listing.pattern, member.name, LetterCase::kIgnored))
            continue;
        if (info != nullptr)
            FillRecord(member, info);
        listing.current = &member;
        return kArchiverOk;
    }
    return listing.error == kArchiverOk ? kArchiverEndOfList : listing.error;
}

std::int32_t Library::FindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    std::lock_guard lock(m_lock);
    Listing* listing = Find(archive);
    if (listing == nullptr)
        return kArchiverErrorHandle;
    // A null or empty pattern matches every member, and each FindFirst starts again at the first
    // member.
    listing->pattern = pattern == nullptr || *pattern == '\0' ? "*" : pattern;
    listing->next = 0;
    return Next(*listing, info);
}

std::int32_t Library::FindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    std::lock_guard lock(m_lock);
    Listing* listing = Find(archive);
    return listing == nullptr ? kArchiverErrorHandle : Next(*listing, info);
}

// Takes no lock itself; every caller already holds it.
const Member* Library::Current(ArchiveHandle archive)
{
    Listing* listing = Find(archive);
    return listing == nullptr ? nullptr : listing->current;
}

std::int32_t Library::GetAttribute(ArchiveHandle archive)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    return member == nullptr ? -1 : static_cast<std::int32_t>(member->attributes);
}

std::int32_t Library::GetOriginalSizeEx(ArchiveHandle archive, std::uint64_t* size)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    if (member == nullptr || size == nullptr)
        return 0;
    *size = member->size;
    return 1;
}

// Copies at most size - 1 bytes and a terminator, but answers the full length: a 10-character name
// with size 5 copies 4 and answers 10, which shows the cut.
std::int32_t Library::GetFileNameEx(ArchiveHandle archive, char* name, std::uint32_t size)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    if (member == nullptr)
        return -1;
    if (name != nullptr && size > 0) {
        const std::size_t length = std::min<std::size_t>(member->name.size(), size - 1);
        std::memcpy(name, member->name.data(), length);
        name[length] = '\0';
    }
    return static_cast<std::int32_t>(std::min<std::size_t>(member->name.size(), INT32_MAX));
}

std::int32_t Library::GetTimeEx(ArchiveHandle archive, int which, ArchiverFileTime* time)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    // Answers 0 when that time is absent, leaving `time` untouched.
    if (member == nullptr || time == nullptr || IsZero(TimeOf(*member, which)))
        return 0;
    time->lowDateTime = TimeOf(*member, which).dwLowDateTime;
    time->highDateTime = TimeOf(*member, which).dwHighDateTime;
    return 1;
}

std::int64_t Library::GetUnixTime(ArchiveHandle archive, int which)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    if (member == nullptr || IsZero(TimeOf(*member, which)))
        return -1;
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    plat::UnixFromFileTime(TimeOf(*member, which), &seconds, &nanoseconds);
    // The nanoseconds are dropped; absent times answer -1.
    return seconds;
}

std::int32_t Library::GetDosDate(ArchiveHandle archive)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    plat::WORD date = 0;
    plat::WORD time = 0;
    // -1 both when no member is current and when the write time falls outside the DOS range.
    return member != nullptr && DosWords(*member, &date, &time) ? date : -1;
}

std::int32_t Library::GetDosTime(ArchiveHandle archive)
{
    std::lock_guard lock(m_lock);
    const Member* member = Current(archive);
    plat::WORD date = 0;
    plat::WORD time = 0;
    return member != nullptr && DosWords(*member, &date, &time) ? time : -1;
}

}  // namespace zqarc
