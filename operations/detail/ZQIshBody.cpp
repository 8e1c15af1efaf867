/*
 * Turns each file target of the folder's snapshot into ISH form in the output folder through the
 * ISH32 library, one call per file. Run checks in order that the library is usable, that there are
 * targets and that the output folder can be passed on a command line, before any file is touched.
 * Directories and files whose paths cannot be passed are reported and passed over, and the loop
 * goes on past a failed conversion. Any such failure turns the final answer into kFailed.
 */
#include "operations/detail/ZQIshBody.h"

#include "archiverwrap/ZQArchiver.h"
#include "archiverwrap/ZQArchiverAccess.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kFailed = 7;

}  // namespace

ZQIshBody::ZQIshBody(ZQFileOperator& source, const ZQPath& outputDirectory)
    : m_caller(source), m_output(outputDirectory)
{
}

std::string ZQIshBody::CommandLine(const std::string& file, const std::string& outputDirectory)
{
    // No 8.3 names exist here, so the long paths stand where short ones were asked for.
    return "/s " + QuotedPath(file) + " /f=" + QuotedFolder(outputDirectory);
}

int ZQIshBody::Run()
{
    ZQEngineSlot& slot = m_caller.Slot();
    slot.SetRunning();
    if (!m_caller.CheckUsable(ZQArchiverAccess::kIsh32, "ISH32.DLL"))
        return kFailed;
    const std::vector<const ZQFileItem*> targets = m_caller.Targets();
    // With no targets the run succeeds without loading the library.
    if (targets.empty())
        return kDone;
    // Every command line carries the output folder, so a folder that cannot be passed stops the
    // run before the first file.
    if (!m_caller.IsPassable(m_output.GetText()))
        return kFailed;
    const std::string folder = m_caller.Folder().GetRealPath().GetText();
    bool failed = false;
    for (const ZQFileItem* item : targets) {
        const std::string& name = item->GetNameText();
        if (item->IsDirectory()) {
            slot.Report(name + "...ディレクトリはISH変換できません\r\n");
            continue;
        }
        const std::string file = ZQPath::Join(folder, name);
        if (!m_caller.IsPassable(file)) {
            failed = true;
            continue;
        }
        slot.SetCurrentItem(name);
        // Each file gets a fresh archiver; a failed clone ends the whole run with kFailed, and
        // files not yet reached are not reported.
        std::unique_ptr<ZQArchiver> archiver = ArchiverAccess().Clone(ZQArchiverAccess::kIsh32);
        if (!archiver)
            return kFailed;
        // No family is given, so the call goes straight to Command with no progress callback; only
        // an answer of 0 counts as converted.
        const bool converted = m_caller.Call(*archiver, std::nullopt, CommandLine(file, m_output.GetText())) == 0;
        slot.Report(name + " ... 変換" + (converted ? "成功\r\n" : "失敗\r\n"));
        // Once set, failed stays set, so one bad file makes the run kFailed while the rest are
        // still converted.
        failed = failed || !converted;
    }
    return failed ? kFailed : kDone;
}

}  // namespace zqoperations::detail
