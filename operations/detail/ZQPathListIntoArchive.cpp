/*
 * Copies or moves a pasted list of paths into an LZH archive through UNLHA32. Run checks the
 * library, the archiver, the format's method switch and the archive path, then hands each path to
 * a ZQIntoArchive, which asks about names that members already hold and builds the add. After the
 * add, Settle reads the archive back, deletes each moved source only when the archive holds it as
 * it is on disk, and then removes moved folders. Failures are reported per item; a cancel at any
 * step ends the run with kCancelled.
 */
#include "operations/detail/ZQPathListIntoArchive.h"

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "common/ZQTypedPath.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQResponseFile.h"
#include "operations/detail/ZQCompressBody.h"
#include "operations/detail/ZQEntryChecks.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"

#include <memory>

namespace zqoperations::detail {

namespace {

using enum ZQFileOperator::Result;

constexpr char kEnd[] = "\r\n";

}  // namespace

ZQPathListIntoArchive::ZQPathListIntoArchive(ZQFileOperator& folder, const ZQArchiveRequest& request, bool move)
    : m_caller(folder), m_request(request), m_move(move), m_verb(move ? "移動" : "コピー"), m_directories(m_verb),
      m_into(m_caller, request.archive, move)
{
}

int ZQPathListIntoArchive::Run(const std::vector<std::string>& paths)
{
    ZQEngineSlot& slot = m_caller.Slot();
    slot.SetRunning();
    // An empty list counts as a failure, not as nothing to do.
    if (paths.empty() || !m_caller.CheckUsable(ZQArchiverAccess::kUnlha32, "UNLHA32.DLL"))
        return kFailed;
    std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
    // A format with no method switch fails the run before any path is taken.
    if (!archiver || ZQCompressBody::LzhMethodSwitch(m_request.format).empty() ||
        !m_caller.IsPassable(m_request.archive))
        return kFailed;
    for (const std::string& path : paths) {
        // A pause is waited out here; a skipped path returns kSkipped and the loop goes on to the
        // next one.
        if (slot.WaitWhilePausedThenCancelled() || Take(ZQPath(ZQTypedPath::ToProgram(path))) == kCancelled)
            return kCancelled;
    }
    // A kFailed from Resolve is not final: it is passed into Add, which returns it when every add
    // went through.
    const int resolved = m_into.Resolve(*archiver, kLzhListMode);
    if (resolved == kCancelled)
        return kCancelled;
    const int added = m_into.Add(*archiver, ZQCompressBody::LzhAddCommand(m_request), resolved, m_request.writeLock);
    if (added == kCancelled)
        return kCancelled;
    // Settle runs even after a failed add, since the library may still have put in some of the
    // files.
    Settle(*archiver);
    // Failures reported by Take or Settle make the run end through EndWithFailures with the add's
    // answer.
    return slot.GetFailureCount() > 0 ? slot.EndWithFailures(added) : added;
}

int ZQPathListIntoArchive::Take(const ZQPath& source)
{
    ZQEngineSlot& slot = m_caller.Slot();
    slot.SetCurrentItem(source.GetFileName() + " → " + m_request.archive.GetFileName());
    // An unpassable path is skipped and counted as a failure without stopping the other paths.
    if (!IsArchiverSafeText(source)) {
        slot.ReportFailure(UnsafeNameLine(source));
        return kSkipped;
    }
    const plat::DWORD attributes = AttributesOf(source);
    // An unreadable path, for example one that no longer exists, is reported with the last error.
    if (attributes == plat::INVALID_FILE_ATTRIBUTES) {
        slot.ReportFailure(source.GetText() + "..." + ZQEngineSlot::FailureText(m_verb, plat::GetLastError()) + kEnd);
        return kSkipped;
    }
    // A move refuses system files and folders alike, while a copy takes them.
    if (m_move && (attributes & plat::FILE_ATTRIBUTE_SYSTEM) != 0) {
        slot.ReportFailure(source.GetText() + "...システム属性のため移動しません:" + source.GetText() + kEnd);
        return kSkipped;
    }
    // Only real folders are asked about; a folder link goes in as the link itself with no
    // question. A cancel is passed up, and a skip is reported and then returned.
    if (IsDirectoryEntry(attributes) && !IsDirectoryLink(attributes)) {
        const int asked = m_directories.Ask(source, m_request.archive);
        if (asked == kSkipped)
            slot.Report(source.GetText() + "...スキップ" + kEnd);
        if (asked != kDone)
            return asked;
    }
    // Each entry is taken under its name in its parent folder, so paths from several folders form
    // several groups.
    m_into.Take(source.GetParent(), source.GetFileName(), attributes);
    return kDone;
}

void ZQPathListIntoArchive::Settle(ZQArchiver& archiver)
{
    // What the archive holds is read back: the library may have left out a
    // file and still answered success (the archive itself), or failed on
    // one file and put in the others. Sources are looked at level by
    // level, so that none is too deep to be judged or to go.
    ZQArchiveMemberNames held(m_request.archive);
    // When the archive cannot be listed, no sent file counts as held: nothing is deleted and every
    // file is reported.
    const bool listed = held.Read(archiver, kLzhListMode);
    for (const ZQIntoArchive::Placed& file : m_into.Sent()) {
        const plat::HANDLE folder = m_into.FolderOf(file);
        plat::PackEntry onDisk;
        // The entry is looked up by its last level in the opened parent handle, not by its whole
        // path.
        const bool there = folder != plat::INVALID_HANDLE_VALUE && plat::GetPackEntry(folder, file.Leaf(), &onDisk);
        // After a failed add, a member that may already have matched the file before the add
        // proves nothing. For example, an unchanged a.txt already in the archive gives
        // MayHaveHeldBefore true, so it is reported and its source is kept.
        const bool holds = there && listed && (file.added || !m_into.MayHaveHeldBefore(file, &onDisk)) &&
                           held.HoldsAsItIs(file.member, onDisk);
        if (holds && m_move)
            DeleteSource(folder, file);
        else if (!holds)
            m_caller.Slot().ReportFailure(file.Path().GetText() +
                                          (m_move ? "...書庫に格納できなかったため移動元に残しました"
                                                  : "...書庫に格納できませんでした") +
                                          kEnd);
    }
    if (!m_move)
        return;
    // A folder goes once it is empty; one that holds what stayed stays.
    for (const ZQIntoArchive::Placed& moved : m_into.Folders()) {
        // A folder stays when the archive could not be listed, when its member may predate a
        // failed add, or when the archive has no folder member of that name. Folders() lists inner
        // folders first, so they are tried before the folders holding them.
        if (!listed || (!moved.added && m_into.MayHaveHeldBefore(moved, nullptr)) ||
            !IsDirectoryEntry(held.AttributesOf(held.PathOf(moved.member))))
            continue;
        const plat::HANDLE folder = m_into.FolderOf(moved);
        // A folder whose parent cannot be opened simply stays, with no report.
        if (folder != plat::INVALID_HANDLE_VALUE)
            plat::RemovePackFolder(folder, moved.Leaf());
    }
}

void ZQPathListIntoArchive::DeleteSource(plat::HANDLE folder, const ZQIntoArchive::Placed& file)
{
    // A link goes itself, never what it leads to.
    if (!plat::DeletePackEntry(folder, file.Leaf()))
        m_caller.Slot().ReportFailure(file.Path().GetText() + "..." +
                                      ZQEngineSlot::FailureText("削除", plat::GetLastError()) + kEnd);
}

}  // namespace zqoperations::detail
