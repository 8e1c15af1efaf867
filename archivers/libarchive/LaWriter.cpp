/*
 * Writes a tar archive through libarchive into the temporary file of an OutputFile, which is
 * committed only after archive_write_close succeeds. CreateTar configures the writer for a
 * TarStyle and hands each SourceEntry to TarWriter::Add. Add checks the names, builds a header
 * with EntryFor and, for a file, opens it through SourceOpener and copies its bytes in 64 KiB
 * chunks while reporting progress. A cancel or write error ends the run at once; other per-entry
 * errors are remembered while the run goes on.
 */
#include "archivers/libarchive/LaWriter.h"

#include "archivers/core/MemberName.h"
#include "archivers/core/OutputFile.h"
#include "archivers/core/TextCodec.h"
#include "archivers/core/Utf8Locale.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"
#include "platform/UnicodeApi.h"
#include "platform/VolumeApi.h"

#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace zqarc {
namespace {

constexpr std::size_t kChunk = 1 << 16;

struct ArchiveDeleter {
    void operator()(struct archive* writer) const { archive_write_free(writer); }
};
struct EntryDeleter {
    void operator()(struct archive_entry* entry) const { archive_entry_free(entry); }
};

bool Configure(struct archive* writer, TarStyle style)
{
    // GNU tar gets no filter added; pax output gets gzip at level 6 or an explicit none filter.
    if (style == TarStyle::kGnu)
        return archive_write_set_format_gnutar(writer) == ARCHIVE_OK;
    if (archive_write_set_format_pax_restricted(writer) != ARCHIVE_OK)
        return false;
    if (style == TarStyle::kPosixGzip)
        return archive_write_add_filter_gzip(writer) == ARCHIVE_OK &&
               archive_write_set_filter_option(writer, "gzip", "compression-level", "6") == ARCHIVE_OK;
    return archive_write_add_filter_none(writer) == ARCHIVE_OK;
}

unsigned FileTypeOf(const SourceEntry& source)
{
    switch (source.kind) {
    case SourceKind::kFolder:
        return AE_IFDIR;
    case SourceKind::kLink:
        return AE_IFLNK;
    default:
        return AE_IFREG;
    }
}

std::unique_ptr<struct archive_entry, EntryDeleter> EntryFor(const SourceEntry& source, std::uint64_t size)
{
    std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
    // A folder's stored name gets a trailing '/'.
    archive_entry_set_pathname(entry.get(), (source.archiveName + (source.IsFolder() ? "/" : "")).c_str());
    archive_entry_set_filetype(entry.get(), FileTypeOf(source));
    archive_entry_set_perm(entry.get(), source.mode & 07777);
    if (source.IsLink())
        archive_entry_set_symlink(entry.get(), source.linkTarget.c_str());
    // Only a regular file carries a size; folders and links are written with no data.
    archive_entry_set_size(entry.get(), source.kind == SourceKind::kFile ? static_cast<la_int64_t>(size) : 0);
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    plat::UnixFromFileTime(source.write, &seconds, &nanoseconds);
    archive_entry_set_mtime(entry.get(), seconds, nanoseconds);
    // Owner and group are always written as 0.
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    return entry;
}

class TarWriter {
public:
    TarWriter(struct archive* writer, TarStyle style, SourceOpener& sources, Session& session)
        : m_writer(writer), m_namesAsText(style != TarStyle::kGnu), m_sources(sources), m_session(session)
    {
    }

    int Add(const SourceEntry& source)
    {
        // A name the archive would show as another name, or not at all, is
        // never written; nor one that is no text where the format keeps
        // names as UTF-8 text.
        if (!ListsAs(DecodeArchiveText(source.archiveName), source.listName) ||
            (m_namesAsText && !plat::IsValidUtf8(source.archiveName))) {
            m_session.Line(source.listName + " ... この名前では書庫から同じ名前で取り出せないため格納しません");
            return kArchiverErrorUnsafeName;
        }
        if (m_namesAsText && !plat::IsValidUtf8(source.linkTarget)) {
            m_session.Line(source.listName + " ... リンク先の名前を書庫に記録できないため格納しません");
            return kArchiverErrorUnsafeName;
        }
        if (source.kind != SourceKind::kFile)
            return WriteHeader(*EntryFor(source, 0), source);
        plat::HANDLE file = plat::INVALID_HANDLE_VALUE;
        std::uint64_t size = 0;
        // A nonzero result from Open is returned as it is, before any header is written.
        if (const int opened = m_sources.Open(source, m_session, &file, &size))
            return opened;
        // The header carries the size found on opening; WriteData writes exactly that many bytes,
        // even if the file has grown since.
        int result = WriteHeader(*EntryFor(source, size), source);
        if (result == kArchiverOk)
            result = WriteData(file, size, source);
        // The handle is closed on every path once the file has been opened.
        plat::CloseHandle(file);
        return result;
    }

private:
    int WriteHeader(struct archive_entry& entry, const SourceEntry& source)
    {
        // Only ARCHIVE_OK counts; a header warning is reported as a write failure too.
        if (archive_write_header(m_writer, &entry) == ARCHIVE_OK)
            return kArchiverOk;
        const char* why = archive_error_string(m_writer);
        m_session.Line(source.listName + " ... 書庫に書き込めません" + (why != nullptr ? std::string(": ") + why : ""));
        return kArchiverErrorWrite;
    }

    int WriteData(plat::HANDLE file, std::uint64_t size, const SourceEntry& source)
    {
        std::string buffer(kChunk, '\0');
        std::uint64_t done = 0;
        if (!m_session.Progress(kArchiverProgressBegin, source.listName, size, 0))
            return kArchiverErrorCancelled;
        while (done < size) {
            plat::DWORD got = 0;
            // Each read asks for at most kChunk bytes, so the DWORD cast cannot lose bits; a
            // 100000-byte file reads 65536 and then 34464.
            const auto want = static_cast<plat::DWORD>(std::min<std::uint64_t>(buffer.size(), size - done));
            if (!plat::ReadPackFile(file, buffer.data(), want, &got)) {
                m_session.Line(source.listName + " ... 読めません: " + plat::FormatMessage(plat::GetLastError()));
                return kArchiverErrorSource;
            }
            // Zero bytes read before `size` is reached means the file shrank after its size was
            // taken.
            if (got == 0) {
                m_session.Line(source.listName + " ... 読んでいる間にファイルが変わりました");
                return kArchiverErrorSource;
            }
            if (archive_write_data(m_writer, buffer.data(), got) < 0) {
                m_session.Line(source.listName + " ... 書庫に書き込めません");
                return kArchiverErrorWrite;
            }
            done += got;
            if (!m_session.Progress(kArchiverProgressWrite, source.listName, size, done))
                return kArchiverErrorCancelled;
        }
        // The end report's answer is not checked.
        m_session.Progress(kArchiverProgressEnd, source.listName, size, size);
        return kArchiverOk;
    }

    struct archive* m_writer;
    bool m_namesAsText;
    SourceOpener& m_sources;
    Session& m_session;
};

}  // namespace

int CreateTar(const std::string& archive, TarStyle style, const std::vector<SourceEntry>& sources,
              const std::string& baseFolder, Session& session)
{
    Utf8Locale locale;
    OutputFile out(archive, false);
    std::unique_ptr<struct archive, ArchiveDeleter> writer(archive_write_new());
    const std::string host = out.TempPath().empty() ? std::string() : plat::ToHost(out.TempPath());
    if (host.empty() || !writer || !Configure(writer.get(), style) ||
        archive_write_open_filename(writer.get(), host.c_str()) != ARCHIVE_OK) {
        session.Line(archive + " ... 書庫を作成できません");
        return kArchiverErrorWrite;
    }
    SourceOpener opener(baseFolder);
    TarWriter tar(writer.get(), style, opener, session);
    int result = kArchiverOk;
    // Identities of the target and its temporary file, so a source that is the archive being
    // written is skipped rather than packed into itself.
    const std::vector<plat::FileIdentity> ownFiles = IdentitiesOf({archive, out.TempPath()});
    for (const SourceEntry& source : sources) {
        if (IsOneOf(source, ownFiles))
            continue;
        const int added = tar.Add(source);
        // Cancel and write errors return before the archive is closed or committed.
        if (added == kArchiverErrorCancelled || added == kArchiverErrorWrite)
            return added;
        if (added != kArchiverOk)
            result = result == kArchiverOk ? added : result;
        else
            session.Done(source.listName + " ... 格納");
    }
    // Close comes first so that libarchive's remaining output reaches the temporary file before
    // Commit.
    if (archive_write_close(writer.get()) != ARCHIVE_OK || !out.Commit()) {
        session.Line(archive + " ... 書庫を書き込めません");
        return kArchiverErrorWrite;
    }
    return result;
}

}  // namespace zqarc
