/*
 * Runs the LZH commands: extract, add or update, delete, rename and join. Each command that
 * changes an archive first reads every member header through ReadForRewrite and stops on any
 * damage. It then writes a new file through OutputFile: CopyEntry copies kept members, header and
 * packed data, unchanged; MemberWriter compresses new or replaced members; and FinishArchive
 * appends the zero end byte and commits. Renamer and WhyNotStored build each new header and parse
 * it back through HeaderListsAs, so a name is written only when the listing would show it
 * unchanged. Results from many members gather in an Outcome, whose Result the command returns.
 */
#include "archivers/lzh/LzhCommands.h"

#include "archivers/core/Extractor.h"
#include "archivers/core/MemberName.h"
#include "archivers/core/Outcome.h"
#include "archivers/core/OutputFile.h"
#include "archivers/core/SourceCollector.h"
#include "archivers/core/Wildcard.h"
#include "archivers/lzh/LzhArchive.h"
#include "archivers/lzh/LzhCrc16.h"
#include "archivers/lzh/LzhEncoder.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/TimeApi.h"

#include <algorithm>
#include <map>
#include <memory>

namespace zqarc {
namespace {

// Size of the read and copy buffers, 64 KiB.
constexpr std::size_t kChunk = 1 << 16;
// A level 0 or 1 header keeps MS-DOS times, which count in two-second steps.
constexpr std::int64_t kDosTimeStep = 20000000;
// libarchive's LZH reader fills a 64-bit bit cache before its first read
// and refuses compressed data shorter than that.
constexpr std::uint64_t kShortestPacked = 8;

// A member's name as names are compared: levels joined by "/", without a
// folder's trailing "/". Letter case counts: "Note.txt" and "note.txt" are
// two members, as they are two files on this system.
std::string MemberKey(std::string name)
{
    // For example, "docs\sub\" becomes "docs/sub", and "docs/sub" stays as it is.
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

// Whether the header `bytes` lists as the member `listName`: a name the
// archive would show as another name, or not at all, is never written.
//   "a/b.txt" => "a/b.txt"; "back\slash.txt" => "back/slash.txt"; "C:x.txt" => hidden
bool HeaderListsAs(const std::string& bytes, const std::string& listName)
{
    LzhEntry entry;
    // A header that does not parse lists as nothing, so its name is refused.
    if (!ParseLzhHeader(bytes, &entry.header))
        return false;
    const Member member = MemberOf(entry);
    // The Member is built exactly as the listing builds it, so the compare is against the shown
    // name, and IsSafe must hold as well.
    return member.IsSafe() && member.name == listName;
}

// Phrase shared by the refusal messages of Move and WhyNotStored.
constexpr const char* kNotListedBack = "では書庫から同じ名前で取り出せないため";

bool IsInside(const std::string& inner, const std::string& outer)
{
    // "a/b" lies inside "a", but "ab" does not, because the byte after the prefix must be "/";
    // equal names do not count as inside.
    return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
}

// Renames the members a command names, asking the program for every new
// name: once per member, and once for a folder named whole, which takes
// everything below it along. A name is refused when another member has
// it, when a file would hold members inside it, when a member would stand
// where a folder of that name is, or when a folder would be put where
// another one is: two members of one name would make one of them
// unreachable and lose it at the next update.
class Renamer {
public:
    Renamer(const std::vector<LzhEntry>& entries, Session& session) : m_entries(entries), m_session(session)
    {
        // m_members, m_keys and m_folders run parallel to `entries` by index. Only m_keys changes,
        // as renames succeed, so later IsTaken checks see the new names.
        for (const LzhEntry& entry : entries) {
            m_members.push_back(MemberOf(entry));
            m_keys.push_back(MemberKey(m_members.back().name));
            m_folders.push_back(entry.header.IsDirectory());
        }
        // An empty string here means "keep the stored header"; RenameInLzh relies on that.
        m_newHeaders.resize(entries.size());
    }

    /// kArchiverErrorCancelled when the program cancelled (nothing is
    /// renamed then), else kArchiverOk; the new headers and the report
    /// lines are ready.
    int AskAll(const std::vector<std::string>& names)
    {
        // `targets` selects the members to rename, and `folders` lists the folders named whole.
        const TargetSet targets(names);
        const std::vector<std::string> folders = NamedFolders(names);
        // A copy of the keys taken before any rename, so folder matching uses the original names
        // even after m_keys changes.
        const std::vector<std::string> asked = m_keys;
        std::vector<bool> done(m_entries.size(), false);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            // `done` skips members already moved with their folder, so the program is asked once
            // for each.
            if (done[i] || !targets.Matches(m_members[i].name))
                continue;
            // Finds the first folder named whole that is this member or contains it.
            const auto folder = std::find_if(folders.begin(), folders.end(), [&](const std::string& f) {
                return asked[i] == f || IsInside(asked[i], f);
            });
            std::vector<bool> moving(m_entries.size(), false);
            for (std::size_t j = 0; j < m_entries.size(); ++j)
                moving[j] = folder == folders.end() ? j == i : (asked[j] == *folder || IsInside(asked[j], *folder));
            for (std::size_t j = 0; j < m_entries.size(); ++j)
                done[j] = done[j] || moving[j];
            // A whole folder is asked about by its key; a single member by its listed name.
            const std::string oldName = folder == folders.end() ? m_members[i].name : *folder;
            plat::NameComponents components;
            const int answer = Ask(oldName, &components);
            // Cancelling returns at once; RenameInLzh then writes nothing, so renames already
            // accepted are dropped.
            if (answer < 0)
                return kArchiverErrorCancelled;
            if (answer > 0)
                Move(oldName, moving, components, folder != folders.end());
        }
        return kArchiverOk;
    }

    const std::vector<std::string>& NewHeaders() const { return m_newHeaders; }
    const std::vector<std::string>& Report() const { return m_report; }
    int Result() const { return m_outcome.Result(); }

private:
    // The folders the command names whole: "dir\*.*", or a plain name with
    // members below it.
    std::vector<std::string> NamedFolders(const std::vector<std::string>& names) const
    {
        std::vector<std::string> folders;
        for (const std::string& name : names) {
            std::string folder = FolderOfName(name);
            // FolderOfName gives a folder for forms like "dir\*.*". A plain name without wildcards
            // also counts as a folder when some member lies below it or a folder member has that
            // key.
            if (folder.empty() && name.find_first_of("*?") == std::string::npos) {
                const std::string key = MemberKey(name);
                for (std::size_t i = 0; i < m_keys.size() && folder.empty(); ++i) {
                    if (IsInside(m_keys[i], key) || (m_keys[i] == key && m_folders[i]))
                        folder = key;
                }
            }
            if (!folder.empty())
                folders.push_back(folder);
        }
        return folders;
    }

    // 1 with the new name's levels, 0 to leave the name, -1 to cancel.
    int Ask(const std::string& oldName, plat::NameComponents* components)
    {
        char answer[1024] = {};
        // The program's callback writes the new name into `answer`, which is zero-filled and at
        // most its size; a negative choice cancels.
        const std::int32_t choice = m_session.Rename()(m_session.Window(), oldName.c_str(), answer, sizeof answer);
        if (choice < 0) {
            m_session.Line(oldName + " ... キャンセル");
            return -1;
        }
        // A choice of 0 keeps the name. A nonzero last byte means the answer filled the buffer
        // without a terminator, and it is treated the same way.
        if (choice == 0 || answer[sizeof answer - 1] != '\0')
            return 0;
        // An answer that does not split into components is noted as an unsafe name, and the member
        // keeps its name.
        if (!SplitProgramPath(answer, components)) {
            m_session.Line(std::string(answer) + " ... この名前には変更できません");
            m_outcome.Note(kArchiverErrorUnsafeName);
            return 0;
        }
        return 1;
    }

    // Gives the `moving` members (the member `oldName`, or the folder
    // `oldName` and everything below it) the name `components`; all of
    // them or, when that cannot be, none.
    void Move(const std::string& oldName, const std::vector<bool>& moving, const plat::NameComponents& components,
              bool wholeFolder)
    {
        // The new name in listing form; if it equals the old one, nothing changes and nothing is
        // reported.
        const std::string key = ProgramName(components);
        if (key == oldName)
            return;
        // A taken name refuses the whole move and notes a command error.
        if (IsTaken(moving, key, wholeFolder)) {
            m_session.Line(oldName + " ... " + key + " という名前のファイルが書庫内にあるため変更しません");
            m_outcome.Note(kArchiverErrorCommand);
            return;
        }
        // Counts the components of the old name, so "docs/sub" gives 2. Each member keeps its
        // components after these, appended to the new name's: "docs/sub/x.txt" renamed to "new"
        // becomes "new/x.txt".
        const std::size_t levels = static_cast<std::size_t>(std::count(oldName.begin(), oldName.end(), '/')) + 1;
        std::vector<std::pair<std::size_t, std::string>> headers;
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const plat::NameComponents old = HostPathOf(m_members[i]);
            if (!moving[i] || old.size() < levels)
                continue;
            plat::NameComponents now = components;
            now.insert(now.end(), old.begin() + static_cast<std::ptrdiff_t>(levels), old.end());
            std::string header;
            // A header that cannot be built aborts the move before any header is stored.
            if (!BuildRenamed(m_entries[i].header, now, &header)) {
                m_session.Line(m_members[i].name + " ... 名前を変更できません");
                m_outcome.Note(kArchiverErrorTooLarge);
                return;
            }
            // The new header must list exactly as the intended name, or the whole move is refused.
            if (!HeaderListsAs(header, ProgramName(now))) {
                m_session.Line(m_members[i].name + " ... " + ProgramName(now) + " という名前" + kNotListedBack + "変更しません");
                m_outcome.Note(kArchiverErrorUnsafeName);
                return;
            }
            headers.emplace_back(i, header);
            lines.push_back(m_members[i].name + " → " + ProgramName(now));
        }
        // Applied only after every moving member has passed, so all of them move or none does.
        for (const auto& [i, header] : headers) {
            m_newHeaders[i] = header;
            // Rebuilds the key as the new key plus what follows oldName: "docs/x.txt" with oldName
            // "docs" and key "new" becomes "new/x.txt".
            m_keys[i] = key + m_keys[i].substr(std::min(m_keys[i].size(), oldName.size()));
        }
        m_report.insert(m_report.end(), lines.begin(), lines.end());
    }

    bool IsTaken(const std::vector<bool>& moving, const std::string& key, bool wholeFolder) const
    {
        // A folder member alone may join members already there; a file or
        // a whole folder may not.
        const std::size_t self = static_cast<std::size_t>(std::find(moving.begin(), moving.end(), true) - moving.begin());
        // `self` is the first moving member, the one renamed alone when no whole folder moves.
        // Only a folder member renamed alone may take a name that other members already lie under.
        const bool mayHoldMembers = !wholeFolder && self < m_folders.size() && m_folders[self];
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (moving[i])
                continue;
            // Three refusals: another member has the key; another member would lie under the new
            // name; or the new name would lie under a member that is a file. For example, "a.txt"
            // cannot become "b" while "b/c.txt" exists.
            if (m_keys[i] == key || (IsInside(m_keys[i], key) && !mayHoldMembers) ||
                (IsInside(key, m_keys[i]) && !m_folders[i]))
                return true;
        }
        return false;
    }

    static bool BuildRenamed(LzhHeader header, const plat::NameComponents& components, std::string* bytes)
    {
        // The components are joined with "/" into the stored path.
        header.path.clear();
        for (const std::string& component : components)
            header.path += (header.path.empty() ? "" : "/") + component;
        // Clearing the Unicode path makes the listing read the new path, which MemberOf prefers
        // only when no Unicode path is present.
        header.unicodePath.clear();
        if (BuildLzhHeader(header, bytes))
            return true;
        // A second try at level 2 when the header's own level cannot be built. `header` is a copy,
        // so the entry stays unchanged.
        header.level = 2;
        return BuildLzhHeader(header, bytes);
    }

    // Held by reference, so the Renamer must not outlive the entries it was built from.
    const std::vector<LzhEntry>& m_entries;
    Session& m_session;
    std::vector<Member> m_members;
    std::vector<std::string> m_keys;
    std::vector<bool> m_folders;
    std::vector<std::string> m_newHeaders;
    std::vector<std::string> m_report;
    Outcome m_outcome;
};

// Opens an existing archive for a command that rewrites it. A file that
// is not an LZH archive, or is damaged, is never rewritten.
int ReadForRewrite(LzhArchive& archive, const std::string& path, std::vector<LzhEntry>* entries, Session& session)
{
    // A file that cannot be opened is reported as a read error.
    if (!archive.File().IsOpen()) {
        session.Line(path + " ... 書庫を開けません");
        return kArchiverErrorRead;
    }
    // The ReadEntries result is returned as it is, and any nonzero value stops the caller, so an
    // archive with damage is never written back with only its readable part.
    const int read = archive.ReadEntries(entries);
    if (read == kArchiverErrorNotArchive)
        session.Line(path + " ... LZH 書庫ではありません");
    else if (read != kArchiverOk)
        session.Line(path + " ... 書庫が壊れているため書き換えません");
    return read;
}

bool CopyEntry(LzhArchive& archive, const LzhEntry& entry, const std::string* newHeader, OutputFile& out)
{
    // A new header replaces the stored bytes while the packed data are copied unchanged, so the
    // new header must describe the same data.
    const std::string& header = newHeader != nullptr ? *newHeader : entry.raw;
    return out.Write(header.data(), header.size()) &&
           archive.CopyRaw(entry.dataOffset, entry.header.packedSize,
                           [&](const char* data, std::size_t size) { return out.Write(data, size); });
}

bool FinishArchive(OutputFile& out)
{
    // The zero byte is the end mark that ReadHeader reads as the end of the archive; Truncate and
    // Commit follow only if that write succeeded.
    const char end = '\0';
    return out.Write(&end, 1) && out.Truncate() && out.Commit();
}

int WriteError(const std::string& path, Session& session)
{
    session.Line(path + " ... 書庫を書き込めません");
    return kArchiverErrorWrite;
}

// The archive cannot be written (read-only, more than one name, ...): why.
int Refused(const OutputFile& out, const std::string& path, Session& session)
{
    session.Line(path + " ... " + out.Problem());
    return kArchiverErrorWrite;
}

int CommitOrFail(OutputFile& out, const std::string& path, Session& session)
{
    // A failure to finish is reported with the reason OutputFile gives.
    return FinishArchive(out) ? kArchiverOk : Refused(out, path, session);
}

// Sources whose name more than one member holds are left out: which of
// those members they would replace cannot be told, and the others would
// stay beside them under the same name.
void LeaveOutSharedNames(const std::vector<LzhEntry>& entries, std::map<std::string, const SourceEntry*>& pending,
                         Session& session, Outcome& outcome)
{
    // Counts the members under each listed name.
    std::map<std::string, int> held;
    for (const LzhEntry& entry : entries)
        ++held[MemberOf(entry).name];
    for (auto& [name, source] : pending) {
        const auto found = held.find(name);
        // Names held by one member, or by none, pass. For example, two members named "a.txt" drop
        // the source "a.txt".
        if (source == nullptr || found == held.end() || found->second < 2)
            continue;
        session.Line(source->listName + " ... 書庫に同じ名前のファイルが " + std::to_string(found->second) +
                     " 個あるため格納しません");
        outcome.Note(kArchiverErrorCommand);
        // A null entry means AddToLzh copies both members unchanged and adds the source neither as
        // a replacement nor as a new member.
        source = nullptr;
    }
}

const char* MethodFor(int choice)
{
    static const char* const kMethods[] = {"-lh0-", "-lh1-", "-lh5-", "-lh6-", "-lh7-"};
    // The -jm value picks one of the five methods; values outside 0 to 4 give null, which AddToLzh
    // reports. The default of 2 gives "-lh5-".
    return choice >= 0 && choice <= 4 ? kMethods[choice] : nullptr;
}

// The type bits of a Unix mode as LZH headers keep it.
unsigned UnixTypeOf(const SourceEntry& source)
{
    // Octal Unix type bits: directory, symbolic link, and regular file for everything else.
    switch (source.kind) {
    case SourceKind::kFolder:
        return 0040000;
    case SourceKind::kLink:
        return 0120000;
    default:
        return 0100000;
    }
}

LzhHeader HeaderFor(const SourceEntry& source, const std::string& method)
{
    LzhHeader header;
    // New members are always written at level 2.
    header.level = 2;
    // Folders and links are written as "-lhd-", with no data.
    header.method = source.IsFolder() || source.IsLink() ? "-lhd-" : method;
    header.path = source.archiveName;
    // The type bits plus the low 12 bits of the source's mode.
    header.unixMode = UnixTypeOf(source) | (source.mode & 07777);
    header.linkTarget = source.linkTarget;
    // Keeps five attribute bits, including the directory bit, while MemberOf keeps four.
    header.attributes = static_cast<std::uint8_t>(
        source.attributes & (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_HIDDEN | plat::FILE_ATTRIBUTE_SYSTEM |
                             plat::FILE_ATTRIBUTE_ARCHIVE | plat::FILE_ATTRIBUTE_DIRECTORY));
    header.write = source.write;
    header.creation = source.creation;
    header.access = source.access;
    header.hasWindowsTimes = true;
    return header;
}

// Writes one file, folder or link into the archive being made.
class MemberWriter {
public:
    MemberWriter(OutputFile& out, SourceOpener& sources, Session& session)
        : m_out(out), m_sources(sources), m_session(session)
    {
    }

    int Write(const SourceEntry& source, const std::string& method)
    {
        LzhHeader header = HeaderFor(source, method);
        // A folder or link is a header alone.
        if (source.IsFolder() || source.IsLink())
            return WriteHeader(header) ? kArchiverOk : WriteFailed();
        plat::HANDLE file = plat::INVALID_HANDLE_VALUE;
        std::uint64_t size = 0;
        // A nonzero open result goes back to the caller; the handle is closed only after a
        // successful open.
        if (const int opened = m_sources.Open(source, m_session, &file, &size))
            return opened;
        const int result = WriteData(header, file, size, source);
        plat::CloseHandle(file);
        return result;
    }

private:
    bool WriteHeader(const LzhHeader& header)
    {
        std::string bytes;
        return BuildLzhHeader(header, &bytes) && m_out.Write(bytes.data(), bytes.size());
    }

    int WriteFailed()
    {
        m_session.Line("書庫を書き込めません");
        return kArchiverErrorWrite;
    }

    // Reads the source once more from its start, for storing it as it is.
    plat::HANDLE Reopen(const SourceEntry& source, plat::HANDLE file)
    {
        // The old handle is closed first. A failed open gives INVALID_HANDLE_VALUE, which
        // WriteData treats as a write failure.
        plat::CloseHandle(file);
        std::uint64_t size = 0;
        return m_sources.Open(source, m_session, &file, &size) == kArchiverOk ? file : plat::INVALID_HANDLE_VALUE;
    }

    int WriteData(LzhHeader& header, plat::HANDLE& file, std::uint64_t size, const SourceEntry& source)
    {
        // The member's start, used both to rewrite the header and for Undo.
        const std::uint64_t headerAt = m_out.Position();
        // An empty source is always stored.
        header.method = size == 0 ? "-lh0-" : header.method;
        header.originalSize = size;
        // The placeholder uses the opened size for both sizes. The final header must come out the
        // same length, because the packed data follow it directly.
        header.packedSize = size;
        std::string placeholder;
        if (!BuildLzhHeader(header, &placeholder) || !m_out.Write(placeholder.data(), placeholder.size()))
            return WriteFailed();
        const std::uint64_t dataAt = m_out.Position();
        // A null encoder makes Pass copy the bytes as they are.
        std::unique_ptr<LzhEncoder> encoder = LzhEncoder::Create(header.method);
        std::uint16_t crc = 0;
        std::uint64_t total = 0;
        const int pass = Pass(file, source, encoder.get(), &crc, &total);
        if (pass != kArchiverOk)
            return Undo(headerAt, pass);
        header.crc = crc;
        header.originalSize = total;
        // The packed size is what the output gained since the data started.
        header.packedSize = m_out.Position() - dataAt;
        std::string final;
        // `fits` holds when the length read matches the length at open, and the final header
        // builds to the placeholder's length.
        const bool fits = total == size && BuildLzhHeader(header, &final) && final.size() == placeholder.size();
        // Falls back to storing when compression does not pay, when the packed stream is under
        // kShortestPacked bytes, or when the header does not fit. For example, 100 bytes that pack
        // into 120 are stored as 100.
        if (encoder != nullptr && (!fits || header.packedSize >= total || header.packedSize < kShortestPacked)) {
            // Compression did not pay, or left data too short for every
            // reader: store the data as they are.
            if (total != size)
                return Undo(headerAt, Changed(source));
            // The source is read again from its start; a changed length has already been reported
            // as a changed file above.
            file = Reopen(source, file);
            header.method = "-lh0-";
            header.packedSize = total;
            // The header is rewritten at headerAt with "-lh0-", and the raw bytes then follow it,
            // over the compressed ones.
            if (file == plat::INVALID_HANDLE_VALUE || !m_out.Seek(headerAt) || !BuildLzhHeader(header, &final) ||
                !m_out.Write(final.data(), final.size()))
                return Undo(headerAt, WriteFailed());
            std::uint16_t again = 0;
            std::uint64_t stored = 0;
            const int copy = Pass(file, source, nullptr, &again, &stored);
            if (copy != kArchiverOk)
                return Undo(headerAt, copy);
            // The second read must give the same CRC and length; otherwise the file changed
            // between the two reads.
            if (again != crc || stored != total)
                return Undo(headerAt, Changed(source));
            return kArchiverOk;
        }
        // Without a fallback, a length change or a header of a new length means the source changed
        // while it was read.
        if (!fits)
            return Undo(headerAt, Changed(source));
        const std::uint64_t end = m_out.Position();
        // Overwrites the placeholder in place, then returns to the end for the next member.
        if (!m_out.Seek(headerAt) || !m_out.Write(final.data(), final.size()) || !m_out.Seek(end))
            return Undo(headerAt, WriteFailed());
        return kArchiverOk;
    }

    int Changed(const SourceEntry& source)
    {
        m_session.Line(source.listName + " ... 読んでいる間にファイルが変わりました");
        return kArchiverErrorSource;
    }

    // Drops what was written for a member that failed.
    int Undo(std::uint64_t headerAt, int result)
    {
        // Seeks back so that the next member, the copied old member or the end mark is written
        // from the failed member's start; the result passes through unchanged.
        m_out.Seek(headerAt);
        return result;
    }

    // Reads the whole source: into the encoder, or straight into the archive.
    int Pass(plat::HANDLE file, const SourceEntry& source, LzhEncoder* encoder, std::uint16_t* crc, std::uint64_t* total)
    {
        std::string buffer(kChunk, '\0');
        // A false answer from Progress means the user cancelled.
        if (!m_session.Progress(kArchiverProgressBegin, source.listName, 0, 0))
            return kArchiverErrorCancelled;
        for (;;) {
            plat::DWORD got = 0;
            if (!plat::ReadPackFile(file, buffer.data(), static_cast<plat::DWORD>(buffer.size()), &got)) {
                m_session.Line(source.listName + " ... 読めません: " + plat::FormatMessage(plat::GetLastError()));
                return kArchiverErrorSource;
            }
            if (got == 0)
                break;
            *crc = UpdateLzhCrc16(*crc, buffer.data(), got);
            *total += got;
            // Each chunk is fed to the encoder and drained right away, so the encoder's output
            // never holds more than one chunk's worth.
            if (encoder != nullptr) {
                encoder->Feed(reinterpret_cast<const std::uint8_t*>(buffer.data()), got);
                if (!Drain(*encoder))
                    return WriteFailed();
            } else if (!m_out.Write(buffer.data(), got)) {
                return WriteFailed();
            }
            if (!m_session.Progress(kArchiverProgressWrite, source.listName, *total, *total))
                return kArchiverErrorCancelled;
        }
        if (encoder != nullptr) {
            // Finish flushes the encoder's last block, which is then drained like the others.
            encoder->Finish();
            if (!Drain(*encoder))
                return WriteFailed();
        }
        m_session.Progress(kArchiverProgressEnd, source.listName, *total, *total);
        return kArchiverOk;
    }

    bool Drain(LzhEncoder& encoder)
    {
        std::string& bytes = encoder.Output();
        const bool written = m_out.Write(bytes.data(), bytes.size());
        // The buffer is cleared even when the write failed.
        bytes.clear();
        return written;
    }

    OutputFile& m_out;
    SourceOpener& m_sources;
    Session& m_session;
};

// Why `source` cannot go into the archive under its own name; empty when it can.
std::string WhyNotStored(const SourceEntry& source, const std::string& method)
{
    std::string bytes;
    // A header that cannot be built is reported as a name too long.
    if (!BuildLzhHeader(HeaderFor(source, method), &bytes))
        return "名前が長すぎるため格納しません";
    // The source passes only if its header lists under its own list name.
    return HeaderListsAs(bytes, source.listName) ? std::string() : std::string("この名前") + kNotListedBack + "格納しません";
}

bool IsNewer(const SourceEntry& source, const LzhEntry& entry)
{
    // MS-DOS times step by two seconds, so a header without Windows times gets 20,000,000 units of
    // 100 ns, 2 s, of slack. A source 1 s later than such a member is not newer.
    const std::int64_t slack = entry.header.hasWindowsTimes ? 0 : kDosTimeStep;
    const auto sourceTime = static_cast<std::int64_t>(plat::FileTimeToU64(source.write));
    const auto memberTime = static_cast<std::int64_t>(plat::FileTimeToU64(entry.header.write));
    return sourceTime > memberTime + slack;
}

}  // namespace

int ExtractLzh(const LzhCommandLine& line, Session& session)
{
    LzhArchive archive(line.archive);
    if (!archive.File().IsOpen()) {
        session.Line(line.archive + " ... 書庫を開けません");
        return kArchiverErrorRead;
    }
    std::vector<LzhEntry> entries;
    // A damaged archive is still extracted, up to its last readable member; the damage is reported
    // afterwards.
    const int read = archive.ReadEntries(&entries);
    if (read == kArchiverErrorNotArchive) {
        session.Line(line.archive + " ... LZH 書庫ではありません");
        return read;
    }
    // Either the c or the y switch set to 1 makes every extraction overwrite; otherwise only newer
    // members overwrite.
    const bool replace = line.switches.Value("c", 0) == 1 || line.switches.Value("y", 0) == 1;
    // The destination defaults to the archive's own folder.
    Extractor extractor(line.folder.empty() ? FolderOfPath(line.archive) : line.folder, session,
                        replace ? Overwrite::kAlways : Overwrite::kNewer, line.command == 'x');
    if (!extractor.IsOpen())
        return kArchiverErrorWrite;
    const TargetSet targets(line.names);
    Outcome outcome;
    for (const LzhEntry& entry : entries) {
        const Member member = MemberOf(entry);
        if (!targets.Matches(member.name))
            continue;
        outcome.Note(extractor.Extract(member, [&](DataSink& sink) { return archive.Decode(entry, sink); }));
        // Cancelling stops after the current member, and Finish still runs.
        if (session.Cancelled())
            break;
    }
    extractor.Finish();
    // Damage found while reading is noted after extraction, so the result shows it even when every
    // listed member came out.
    if (read != kArchiverOk) {
        session.Line(line.archive + " ... 書庫の途中が壊れています");
        outcome.Note(read);
    }
    return outcome.Result();
}

int AddToLzh(const LzhCommandLine& line, Session& session)
{
    // The -jm switch defaults to 2, "-lh5-".
    const char* method = MethodFor(line.switches.Value("jm", 2));
    if (method == nullptr) {
        session.Line("-jm ... 圧縮法の指定が正しくありません");
        return kArchiverErrorCommand;
    }
    if (line.folder.empty() || line.names.empty()) {
        session.Line("格納するファイルの基準フォルダと名前を指定してください");
        return kArchiverErrorCommand;
    }
    Outcome outcome;
    // The a, d and x switches go to SourceCollector as flags.
    SourceCollector sources(line.folder, session, line.switches.Value("a", 0) == 1, line.switches.Value("d", 0) == 1,
                            line.switches.Value("x", 1) == 1);
    for (const std::string& name : line.names) {
        if (!sources.Add(name))
            outcome.Note(kArchiverErrorSource);
    }
    // Errors in collecting sources are noted but do not stop the command.
    outcome.Note(sources.Result());
    // Looked at before it is read: what is read is what gets replaced.
    OutputFile out(line.archive);
    if (!out.IsOpen())
        return Refused(out, line.archive, session);
    // Putting changes back never makes an archive that has gone.
    if (!out.Replaces() && line.switches.Value("jn", 0) == 1) {
        // Reached when no archive exists yet and -jn is 1.
        session.Line(line.archive + " ... 書庫が見つからないため書き込みません");
        return kArchiverErrorRead;
    }
    LzhArchive archive(line.archive);
    std::vector<LzhEntry> entries;
    // An existing archive must read completely; otherwise the command stops here.
    if (out.Replaces()) {
        if (const int read = ReadForRewrite(archive, line.archive, &entries, session))
            return read;
    }
    // Sources by the name they get in the archive; the archive itself and
    // the file replacing it are never among them.
    std::map<std::string, const SourceEntry*> pending;
    std::vector<const SourceEntry*> order;
    // The archive and the temporary file replacing it are excluded by file identity, not by name.
    const std::vector<plat::FileIdentity> ownFiles = IdentitiesOf({line.archive, out.TempPath()});
    for (const SourceEntry& source : sources.Entries()) {
        if (IsOneOf(source, ownFiles))
            continue;
        if (const std::string why = WhyNotStored(source, method); !why.empty()) {
            session.Line(source.listName + " ... " + why);
            outcome.Note(kArchiverErrorUnsafeName);
            continue;
        }
        // The first source with each list name is kept and later ones are ignored; `order` keeps
        // collection order for appending.
        if (pending.emplace(source.listName, &source).second)
            order.push_back(&source);
    }
    LeaveOutSharedNames(entries, pending, session, outcome);
    SourceOpener opener(line.folder);
    MemberWriter writer(out, opener, session);
    const bool updateOnly = line.command == 'u';
    for (const LzhEntry& entry : entries) {
        // Members are matched to sources by listed name.
        const auto found = pending.find(MemberOf(entry).name);
        if (found == pending.end() || found->second == nullptr) {
            // A member without a source is copied as it is stored.
            if (!CopyEntry(archive, entry, nullptr, out))
                return WriteError(line.archive, session);
            continue;
        }
        const SourceEntry& source = *found->second;
        // Clearing the entry marks the source as used, so the append loop below skips it.
        found->second = nullptr;
        // The u command replaces a member only when the source is newer.
        if (updateOnly && !IsNewer(source, entry)) {
            session.Line(source.listName + " ... 書庫の方が新しいか同じため更新しません");
            if (!CopyEntry(archive, entry, nullptr, out))
                return WriteError(line.archive, session);
            continue;
        }
        const int written = writer.Write(source, method);
        outcome.Note(written);
        // Cancelling returns without CommitOrFail.
        if (written == kArchiverErrorCancelled)
            return written;
        // On any other failure MemberWriter has sought back to the member's start, so the old
        // member is copied there and stays in the archive.
        if (written == kArchiverOk)
            session.Done(source.listName + " ... 更新");
        else if (!CopyEntry(archive, entry, nullptr, out))
            return WriteError(line.archive, session);
    }
    // Sources that matched no member are appended after the existing members, in collection order.
    for (const SourceEntry* source : order) {
        // Null means the source was used above or left out by LeaveOutSharedNames.
        if (pending[source->listName] == nullptr)
            continue;
        const int written = writer.Write(*source, method);
        outcome.Note(written);
        if (written == kArchiverErrorCancelled)
            return written;
        if (written == kArchiverOk)
            session.Done(source->listName + " ... 格納");
    }
    outcome.Note(CommitOrFail(out, line.archive, session));
    return outcome.Result();
}

int DeleteFromLzh(const LzhCommandLine& line, Session& session)
{
    if (line.names.empty()) {
        session.Line("削除するファイルを指定してください");
        return kArchiverErrorCommand;
    }
    OutputFile out(line.archive);
    LzhArchive archive(line.archive);
    std::vector<LzhEntry> entries;
    if (const int read = ReadForRewrite(archive, line.archive, &entries, session))
        return read;
    const TargetSet targets(line.names);
    std::vector<const LzhEntry*> kept;
    std::vector<std::string> removed;
    for (const LzhEntry& entry : entries) {
        const std::string name = MemberOf(entry).name;
        if (targets.Matches(name))
            removed.push_back(name);
        else
            kept.push_back(&entry);
    }
    // When nothing matches, the result is success and the archive is left untouched.
    if (removed.empty()) {
        session.Line("該当するファイルがありません");
        return kArchiverOk;
    }
    // The output is checked only once there is something to delete.
    if (!out.IsOpen())
        return Refused(out, line.archive, session);
    for (const LzhEntry* entry : kept) {
        if (!CopyEntry(archive, *entry, nullptr, out))
            return WriteError(line.archive, session);
    }
    const int result = CommitOrFail(out, line.archive, session);
    // Deletions are reported only after the commit succeeds.
    if (result == kArchiverOk) {
        for (const std::string& name : removed)
            session.Done(name + " ... 削除");
    }
    return result;
}

int RenameInLzh(const LzhCommandLine& line, Session& session)
{
    // Renaming needs the program's callback to ask for new names.
    if (session.Rename() == nullptr) {
        session.Line("新しい名前を問い合わせる手段がありません");
        return kArchiverErrorNotSupported;
    }
    OutputFile out(line.archive);
    LzhArchive archive(line.archive);
    std::vector<LzhEntry> entries;
    if (const int read = ReadForRewrite(archive, line.archive, &entries, session))
        return read;
    Renamer renamer(entries, session);
    if (renamer.AskAll(line.names) == kArchiverErrorCancelled)
        return kArchiverErrorCancelled;
    // With no rename accepted nothing is written, and the result carries only the refusals.
    if (renamer.Report().empty())
        return renamer.Result();
    if (!out.IsOpen())
        return Refused(out, line.archive, session);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& header = renamer.NewHeaders()[i];
        // An empty new header means the stored one is written.
        if (!CopyEntry(archive, entries[i], header.empty() ? nullptr : &header, out))
            return WriteError(line.archive, session);
    }
    const int result = CommitOrFail(out, line.archive, session);
    if (result == kArchiverOk) {
        for (const std::string& text : renamer.Report())
            session.Done(text);
    }
    // A commit failure wins; otherwise the result carries any refusals noted while renaming.
    return result == kArchiverOk ? renamer.Result() : result;
}

int JoinLzh(const LzhCommandLine& line, Session& session)
{
    plat::NameComponents name;
    // The output archive's name must be a single component with no folder levels.
    if (!SplitProgramPath(line.archive, &name) || name.size() != 1) {
        session.Line(line.archive + " ... 出力する書庫の名前が正しくありません");
        return kArchiverErrorCommand;
    }
    LzhArchive source(line.source);
    std::vector<LzhEntry> entries;
    if (const int read = ReadForRewrite(source, line.source, &entries, session))
        return read;
    std::string target = line.folder;
    // Adds a separator only when the folder lacks one.
    if (target.back() != '\\' && target.back() != '/')
        target += '\\';
    target += line.archive;
    // The destination folder must open as a ConfinedFolder, or the command reports a write error.
    if (!plat::ConfinedFolder(line.folder).IsOpen())
        return WriteError(target, session);
    OutputFile out(target);
    if (!out.IsOpen())
        return Refused(out, target, session);
    // Every member of the source archive is copied with its stored header into the new file.
    for (const LzhEntry& entry : entries) {
        if (!CopyEntry(source, entry, nullptr, out))
            return WriteError(target, session);
    }
    const int result = CommitOrFail(out, target, session);
    if (result == kArchiverOk)
        session.Line(target + " ... 作成");
    return result;
}

}  // namespace zqarc
