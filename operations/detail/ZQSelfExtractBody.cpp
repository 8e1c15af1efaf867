/*
 * Converts each marked file of a snapshot with the UNLHA32 library into the output folder. Run
 * checks the library and the paths, then hands each target that is not a directory to Convert.
 * Convert tests that the library takes the file as an archive, builds the line with CommandLine
 * and calls the library. A file that is not an archive is reported and passed over; a library
 * error ends the command.
 */
#include "operations/detail/ZQSelfExtractBody.h"

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/detail/ZQMarkPercent.h"

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

}  // namespace

ZQSelfExtractBody::ZQSelfExtractBody(ZQFileOperator& source, const ZQPath& outputDirectory)
    : m_caller(source), m_output(outputDirectory)
{
}

std::string ZQSelfExtractBody::CommandLine(const std::string& file, const std::string& name,
                                           const std::string& outputDirectory)
{
    const std::string source = QuotedPath(file);
    const std::string output = QuotedFolder(outputDirectory);
    // An .LZH file gets the s command; any other archive gets j, which writes an LZH archive named
    // after the item: "setup.exe" becomes "setup.lzh".
    if (ZQPath(file).HasExtension("LZH"))
        return "s " + source + " -gw4 -d1 -gp0 " + output;
    ZQPath lzh(name);
    lzh.RemoveExtension();
    lzh.AddExtension("lzh");
    return "j " + QuotedPath(lzh.GetText()) + " " + source + " " + output;
}

int ZQSelfExtractBody::Run()
{
    ZQEngineSlot& slot = m_caller.Slot();
    slot.SetRunning();
    const std::vector<const ZQFileItem*> targets = m_caller.Targets();
    if (targets.empty() || !m_caller.CheckUsable(ZQArchiverAccess::kUnlha32, "UNLHA32.DLL"))
        return kFailed;
    std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
    if (!archiver || !m_caller.IsPassable(m_output.GetText()))
        return kFailed;
    const ZQFileOperator& source = m_caller.Folder();
    int processed = 0;
    // A path that cannot be passed skips only that file; the rest are still converted, but the
    // command ends 7.
    bool refused = false;
    for (const ZQFileItem* item : targets) {
        if (item->IsDirectory())
            continue;
        if (slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        // Counts only files converted, against all marks, so passed-over directories and refused
        // paths never add to it.
        slot.SetPercent(MarkPercent(processed, source.GetMarkCount()));
        const std::string file = ZQPath::Join(source.GetRealPath().GetText(), item->GetNameText());
        if (!m_caller.IsPassable(file)) {
            refused = true;
            continue;
        }
        if (!Convert(*archiver, file, item->GetNameText()))
            return kFailed;
        ++processed;
    }
    return refused ? kFailed : kDone;
}

bool ZQSelfExtractBody::Convert(ZQArchiver& archiver, const std::string& file, const std::string& name)
{
    ZQEngineSlot& slot = m_caller.Slot();
    slot.SetCurrentItem(QuotedPath(file));
    WaitWhileArchiverRuns(archiver);
    // The path itself, never the quoted one: a blank must not hide the extension.
    if (!archiver.IsArchiveFile(file)) {
        slot.Report(QuotedPath(file) + " ... 書庫ファイルではありません\r\n");
        // Not an archive: it is reported, and true lets the command go on with the next file.
        return true;
    }
    const int result = m_caller.Call(archiver, std::nullopt, CommandLine(file, name, m_output.GetText()));
    // The library's output is reported whether or not the call succeeded.
    m_caller.ReportOutput(archiver);
    if (result == 0)
        return true;
    slot.SetCurrentItem("失敗");
    ThreadMessageBox("UNLHA32.DLLからエラーリターン", "失敗", MB_ICONERROR);
    return false;
}

}  // namespace zqoperations::detail
