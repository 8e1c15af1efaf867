/*
 * Turns libarchive entries into Member records. The constructor enables the formats of a kind and
 * opens the file. Next fills a Member from each header and records whether it is encrypted.
 * ReadData, called after Next, streams that member's bytes into a DataSink, holes included.
 * HardLinkTargets takes every member in stored order and maps each hard link to the index of the
 * member holding its data. The list and check functions drive the reader under a Utf8Locale.
 */
#include "archivers/libarchive/LaReader.h"

#include "archivers/core/MemberName.h"
#include "archivers/core/TextCodec.h"
#include "archivers/core/Utf8Locale.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"

#include <archive.h>
#include <archive_entry.h>

namespace zqarc {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

void SupportFormats(struct archive* reader, LaKind kind)
{
    switch (kind) {
    case LaKind::kZip:
        archive_read_support_format_zip(reader);
        break;
    case LaKind::kTar:
        // The raw format with every filter lets a single compressed file read as one entry; Next
        // rejects raw input that has no filter.
        archive_read_support_filter_all(reader);
        archive_read_support_format_tar(reader);
        archive_read_support_format_gnutar(reader);
        archive_read_support_format_cpio(reader);
        archive_read_support_format_ar(reader);
        archive_read_support_format_raw(reader);
        break;
    case LaKind::kRar:
        archive_read_support_format_rar(reader);
        archive_read_support_format_rar5(reader);
        break;
    }
}

// "C:\d\name.txt.gz" => "name.txt": what one compressed file holds.
std::string BareStreamName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a leading-dot name like ".profile" whole; a name without a dot stays as it is.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

plat::FILETIME TimeOf(bool isSet, std::int64_t seconds, long nanoseconds)
{
    // An unset time becomes the zero FILETIME.
    return isSet ? plat::FileTimeFromUnix(seconds, static_cast<std::uint32_t>(nanoseconds)) : plat::FILETIME {};
}

// A hard link that carries data of its own (pax allows it) is read as the
// file it carries.
MemberKind KindOf(struct archive_entry* entry)
{
    if (archive_entry_hardlink(entry) != nullptr && archive_entry_size(entry) <= 0)
        return MemberKind::kHardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        return MemberKind::kFile;
    case AE_IFDIR:
        return MemberKind::kDirectory;
    case AE_IFLNK:
        return MemberKind::kLink;
    case AE_IFCHR:
    case AE_IFBLK:
        return MemberKind::kDevice;
    case AE_IFIFO:
        return MemberKind::kPipe;
    default:
        return MemberKind::kOther;
    }
}

// The name a member of the stored path `path` is listed by.
std::string ListedName(const char* path)
{
    Member named;
    // The stored target goes through the same decoding and path rules Next uses for names, so
    // linkTarget compares equal to its target's name in HardLinkTargets.
    SetMemberPath(named, DecodeArchiveText(path != nullptr ? path : ""));
    return named.name;
}

}  // namespace

LaReader::LaReader(const std::string& path, LaKind kind) : m_path(path)
{
    m_archive = archive_read_new();
    if (m_archive == nullptr)
        return;
    SupportFormats(m_archive, kind);
    const std::string host = plat::ToHost(path);
    // m_open stays false when allocation fails, the path has no host form, or opening fails; Next
    // then returns -1.
    m_open = !host.empty() && archive_read_open_filename(m_archive, host.c_str(), kBlockSize) == ARCHIVE_OK;
}

LaReader::~LaReader()
{
    if (m_archive != nullptr)
        archive_read_free(m_archive);
}

bool LaReader::IsBareStream() const
{
    return archive_format(m_archive) == ARCHIVE_FORMAT_RAW;
}

int LaReader::Next(Member* member)
{
    if (!m_open)
        return -1;
    const int read = archive_read_next_header(m_archive, &m_entry);
    if (read == ARCHIVE_EOF)
        return 0;
    // ARCHIVE_WARN still yields the member; only worse results count as damage.
    if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
        return -1;
    // A file that is no archive at all reads as one bare stream of itself;
    // only a compressed one is taken as a member.
    if (IsBareStream() && archive_filter_code(m_archive, 0) == ARCHIVE_FILTER_NONE)
        return -1;
    *member = Member {};
    const char* name = archive_entry_pathname(m_entry);
    // A bare stream's name comes from the archive file's own name.
    const std::string path = IsBareStream() ? BareStreamName(m_path) : DecodeArchiveText(name != nullptr ? name : "");
    SetMemberPath(*member, path);
    member->kind = KindOf(m_entry);
    if (member->kind == MemberKind::kHardLink)
        member->linkTarget = ListedName(archive_entry_hardlink(m_entry));
    member->size = archive_entry_size_is_set(m_entry) ? static_cast<std::uint64_t>(archive_entry_size(m_entry)) : 0;
    member->write = TimeOf(archive_entry_mtime_is_set(m_entry), archive_entry_mtime(m_entry), archive_entry_mtime_nsec(m_entry));
    member->access = TimeOf(archive_entry_atime_is_set(m_entry), archive_entry_atime(m_entry), archive_entry_atime_nsec(m_entry));
    member->creation = TimeOf(archive_entry_birthtime_is_set(m_entry), archive_entry_birthtime(m_entry),
                              archive_entry_birthtime_nsec(m_entry));
    const unsigned mode = archive_entry_perm(m_entry);
    member->permissions = IsBareStream() ? 0 : mode & 0777;
    member->attributes = member->IsDirectory() ? plat::FILE_ATTRIBUTE_DIRECTORY : plat::FILE_ATTRIBUTE_ARCHIVE;
    const bool file = member->kind == MemberKind::kFile || member->kind == MemberKind::kHardLink;
    // Read-only is set only for a file or data-less hard link whose owner write bit (0200) is
    // clear.
    if (!IsBareStream() && (mode & 0200) == 0 && file)
        member->attributes |= plat::FILE_ATTRIBUTE_READONLY;
    // Kept for ReadData, which refuses this member's data.
    m_encrypted = archive_entry_is_encrypted(m_entry) != 0;
    // Only what the member record holds: a longer name would cost an
    // allocation for every member.
    const char* format = archive_format_name(m_archive);
    member->method = std::string_view(format != nullptr ? format : "").substr(0, sizeof ArchiveMemberInfo::method - 1);
    return 1;
}

int LaReader::ReadData(DataSink& sink)
{
    if (m_encrypted)
        return kArchiverErrorNotSupported;
    // A sparse member comes in blocks at their offsets: what lies between
    // them, and after the last one up to the offset given with the end, is
    // a hole.
    la_int64_t position = 0;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        // Each block comes with its offset, and at ARCHIVE_EOF the offset is the member's end.
        // Blocks (0,100) and (300,50) with EOF at 500: write 100, skip 200, write 50, skip 150.
        const int read = archive_read_data_block(m_archive, &block, &size, &offset);
        // A warning while reading data is a check value that did not match.
        if (read != ARCHIVE_OK && read != ARCHIVE_EOF)
            return kArchiverErrorBadData;
        // A backwards offset would overlap data already written.
        if (read == ARCHIVE_OK && offset < position)
            return kArchiverErrorBadData;
        if (offset > position && !sink.Skip(static_cast<std::uint64_t>(offset - position)))
            return kArchiverErrorWrite;
        if (read == ARCHIVE_EOF)
            return kArchiverOk;
        if (size > 0 && !sink.Write(block, size))
            return kArchiverErrorWrite;
        position = offset + static_cast<la_int64_t>(size);
    }
}

std::string LaReader::ErrorText() const
{
    const char* text = m_archive != nullptr ? archive_error_string(m_archive) : nullptr;
    return text != nullptr ? text : "";
}

std::optional<std::size_t> HardLinkTargets::Note(std::size_t index, const Member& member)
{
    if (member.kind == MemberKind::kHardLink) {
        const auto target = m_dataOf.find(member.linkTarget);
        if (target == m_dataOf.end()) {
            // An unresolved link still drops any earlier entry for its own name, so later links to
            // that name find nothing rather than an older file.
            m_dataOf.erase(member.name);
            return std::nullopt;
        }
        const std::size_t data = target->second;
        // The link's name maps to the same data index, so a link to this link reaches the original
        // file.
        m_dataOf[member.name] = data;
        return data;
    }
    if (member.kind == MemberKind::kFile)
        m_dataOf[member.name] = index;
    else
        m_dataOf.erase(member.name);
    return std::nullopt;
}

bool CheckWithLibarchive(const std::string& path, LaKind kind)
{
    Utf8Locale locale;
    LaReader reader(path, kind);
    Member member;
    // An empty archive reads 0 at once and gives false.
    return reader.Next(&member) == 1;
}

int ListWithLibarchive(const std::string& path, LaKind kind, std::vector<Member>* members)
{
    Utf8Locale locale;
    LaReader reader(path, kind);
    if (!reader.IsOpen())
        return kArchiverErrorRead;
    HardLinkTargets links;
    for (;;) {
        Member member;
        const int read = reader.Next(&member);
        if (read == 0)
            return kArchiverOk;
        // Failing at the first header means the file is not of this kind; otherwise the members
        // already read stay in `members`.
        if (read < 0)
            return members->empty() ? kArchiverErrorNotArchive : kArchiverErrorRead;
        // members->size() is the stored index, because every member read is pushed.
        if (const std::optional<std::size_t> data = links.Note(members->size(), member))
            member.size = (*members)[*data].size;
        members->push_back(std::move(member));
    }
}

}  // namespace zqarc
