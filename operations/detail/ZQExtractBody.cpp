/*
 * Runs one extraction command over the operator's targets. Run walks the marked files,
 * ExtractArchive picks a library by trying kExtractionOrder, and DestinationOf chooses or makes
 * the target folder. Extract clones the chosen library, builds its command line and calls it
 * through the library caller, whose slot receives the progress, the report lines and the cancel
 * polls. A failing archive marks the command failed but does not stop the loop; only a cancel
 * does.
 */
#include "operations/detail/ZQExtractBody.h"

#include "archiverwrap/ZQArchiver.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "platform/FileApi.h"

namespace zqoperations::detail {

namespace {

// Command results as Run returns them: done, cancelled, failed.
constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

using Library = ZQArchiverAccess::Library;

// The order matters: an archive goes to the first usable library that recognises it, and no later
// library is tried even when that one fails.
constexpr Library kExtractionOrder[] = {
    ZQArchiverAccess::kUnlha32, ZQArchiverAccess::kUnzip32, ZQArchiverAccess::kUnarj32, ZQArchiverAccess::kTar32,
    ZQArchiverAccess::kCab32,   ZQArchiverAccess::kUnrar32, ZQArchiverAccess::kIsh32,
};

/// The progress callback family of a library; none for those without one.
std::optional<ZQArchiverFamily> FamilyOf(Library library)
{
    // UNARJ32, UNRAR32 and ISH32 get nullopt and are called without a progress family.
    switch (library) {
    case ZQArchiverAccess::kUnlha32:
        return ZQArchiverFamily::kLzh;
    case ZQArchiverAccess::kUnzip32:
        return ZQArchiverFamily::kZip;
    case ZQArchiverAccess::kTar32:
        return ZQArchiverFamily::kTar;
    case ZQArchiverAccess::kCab32:
        return ZQArchiverFamily::kCab;
    default:
        return std::nullopt;
    }
}

/// TAR32 takes slashes: "C:\a\b.tar" ⇒ "C:/a/b.tar".
std::string WithSlashes(std::string path)
{
    ZQPath slashed(std::move(path));
    slashed.Replace('\\', '/');
    return slashed.GetText();
}

}  // namespace

ZQExtractBody::ZQExtractBody(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                             bool overwrite)
    : m_caller(source), m_destination(destination), m_folderPerArchive(folderPerArchive), m_overwrite(overwrite)
{
}

int ZQExtractBody::Run()
{
    ZQEngineSlot& slot = m_caller.Slot();
    // Set before the checks below, so even a command that fails at once was marked running.
    slot.SetRunning();
    const std::vector<const ZQFileItem*> targets = m_caller.Targets();
    // No target, or a destination that cannot be passed, fails the command before any archive is
    // looked at.
    if (targets.empty() || !m_caller.IsPassable(m_destination.GetText()))
        return kFailed;
    bool failed = false;
    for (const ZQFileItem* item : targets) {
        if (item->IsDirectory())
            continue;
        // Polled between archives, so a pause holds back the next archive, not the one being
        // extracted.
        if (slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        slot.SetCurrentItem(item->GetNameText());
        if (!ExtractArchive(*item)) {
            slot.Report(item->GetNameText() + " ... 解凍できませんでした\r\n");
            failed = true;
        }
    }
    // Checked once more after the loop, so a cancel during the last archive ends as cancelled, not
    // as failed.
    if (slot.IsCancelRequested())
        return kCancelled;
    return failed ? kFailed : kDone;
}

std::string ZQExtractBody::CommandLine(Library library, const std::string& archive, const std::string& destination,
                                       bool overwrite)
{
    // This quoted pair is used by every library but TAR32 and ISH32, which place the paths with
    // their own switches. For example, UNZIP32 without overwrite gives "-u --i " followed by the
    // two quoted paths.
    const std::string quoted = QuotedPath(archive) + " " + QuotedFolder(destination);
    switch (library) {
    case ZQArchiverAccess::kUnlha32:
        return std::string("x -jf0 -n -gm1 -jyo1 ") + (overwrite ? "-m1 -c1 " : " ") + quoted;
    case ZQArchiverAccess::kUnzip32:
        return std::string(overwrite ? "-x -o " : "-u --i ") + quoted;
    case ZQArchiverAccess::kUnarj32:
        return std::string("x ") + (overwrite ? " " : "-u ") + quoted;
    case ZQArchiverAccess::kTar32:
        // The destination is joined with an empty name before its backslashes become slashes.
        return "-xvf " + QuotedPath(WithSlashes(archive)) + (overwrite ? "" : " --keep-newer-files") + " -o " +
               QuotedPath(WithSlashes(ZQPath::Join(destination, {})));
    case ZQArchiverAccess::kCab32:
        return std::string(overwrite ? "-x -i " : "-x -u -i ") + quoted;
    case ZQArchiverAccess::kUnrar32:
        return std::string(overwrite ? "-x -o " : "-x -u ") + quoted;
    case ZQArchiverAccess::kIsh32:
        return "/a " + QuotedPath(archive) + " /f=" + QuotedFolder(destination);
    case ZQArchiverAccess::kLibraryCount:
        break;
    }
    return {};
}

bool ZQExtractBody::ExtractArchive(const ZQFileItem& item)
{
    // Built from the folder's real path and the item's name, and checked again before any library
    // looks at it.
    const std::string archive = ZQPath::Join(m_caller.Folder().GetRealPath().GetText(), item.GetNameText());
    if (!m_caller.IsPassable(archive))
        return false;
    for (Library library : kExtractionOrder) {
        ZQArchiverAccess& access = ArchiverAccess();
        if (access.IsUsable(library) && access.IsArchiveFile(library, archive))
            return Extract(library, archive, DestinationOf(item));
    }
    return false;
}

std::string ZQExtractBody::DestinationOf(const ZQFileItem& item) const
{
    if (!m_folderPerArchive)
        return m_destination.GetText();
    const ZQPath folder(m_destination.GetText(), item.GetName().GetTitle());
    // A folder left by an earlier extraction is used again.
    plat::CreateDirectory(folder.GetText());
    // Whether the folder could be made is checked by Extract's IsPassable before any library runs.
    return folder.GetText();
}

bool ZQExtractBody::Extract(Library library, const std::string& archive, const std::string& destination)
{
    if (!m_caller.IsPassable(destination))
        return false;
    // Each archive gets its own clone of the library; without a clone the archive fails.
    std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(library);
    if (!archiver)
        return false;
    const int result =
        m_caller.Call(*archiver, FamilyOf(library), CommandLine(library, archive, destination, m_overwrite));
    ZQEngineSlot& slot = m_caller.Slot();
    // A successful ISH32 extraction gets a line of its own here, and its output is not reported.
    if (result == 0 && library == ZQArchiverAccess::kIsh32) {
        slot.Report(QuotedPath(archive) + " ... 解凍成功\r\n");
        return true;
    }
    // What the library said is the reason a member failed (a name refused,
    // a full volume), and what came out before it.
    if (library != ZQArchiverAccess::kIsh32)
        m_caller.ReportOutput(*archiver);
    if (result == 0)
        return true;
    // A UNLHA32 failure gets a general line and a TAR32 cancel gets its own line. Other failures
    // leave only the library's output and Run's line.
    if (library == ZQArchiverAccess::kUnlha32)
        slot.Report("解凍エラー発生\r\n");
    else if (library == ZQArchiverAccess::kTar32 && result == kArchiverErrorCancelled)
        slot.Report("ユーザーによるキャンセル\r\n");
    return false;
}

}  // namespace zqoperations::detail
