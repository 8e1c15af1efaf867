/*
 * Starts the archive commands: compressing the targets into an LZH archive, converting them to ISH
 * files, extracting archives and building self-extracting files. Each one needs the live folder
 * object with at least one target. It then takes an idle slot from PickSlot, gets a destination
 * proposed and confirmed through the starter services dialogs, and hands the slot a read-locked
 * private copy through GiveClone. After recording the cursor history it calls the slot's start
 * method. On kDone the live targets get read marks; any other result goes to ReportCommandResult
 * with the command's name. ISH, extraction and self-extracting record the destination history
 * whether or not the command started; compression records it only on success.
 */
#include "operations/ZQCommandStarters.h"

#include "common/ZQFileUtil.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ZQCommandStarterServices.h"
#include "operations/ZQCommandThread.h"

namespace {

// Every archive command only reads its targets, so the slot's copy gets the read lock mode and the
// live items get read marks.
constexpr std::uint32_t kReadLockMode = ZQFileList::kLockRead;

}  // namespace

bool ZQCommandStarters::IssueCompress(int pane, bool toOtherPane)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot)
        return false;
    const ZQFileOperator* output = toOtherPane ? OtherList(pane) : live;
    if (!output)
        return false;
    ZQArchiveRequest request;
    // The proposal uses the first target's name in the output folder, climbed to an existing
    // directory: first target "notes.txt" with output folder "C:\out" ⇒ "C:\out\notes.lzh" when
    // that name is free.
    request.archive = ProposedArchiveName(ExistingDirectory(output->GetPath()), FirstTargetName(*live));
    // Cancelling the name dialog returns false before GiveClone runs, so the live list's modified
    // flag is left untouched.
    if (!CommandStarterServices().AskArchive("書庫名の指定", "LZH書庫ファイル|*.lzh|全てのファイル|*.*||", request))
        return false;
    if (!GiveClone(*live, *slot, kReadLockMode))
        return false;
    const ZQPath directory = request.archive.GetParent();
    // The history entry sits in the archive's folder with the cursor on the archive name, so it
    // points at the file being created.
    RecordCursorHistory(pane, directory, request.archive.GetFileName());
    const int result = slot->StartCompress(request);
    if (result != ZQFileOperator::kDone) {
        ReportCommandResult("圧縮", result);
        return false;
    }
    live->LockTargetsRead();
    RecordDestinationHistory(directory);
    return true;
}

bool ZQCommandStarters::IssueIshConvert(int pane, bool shift)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    const ZQFileOperator* other = OtherList(pane);
    // `shift` only changes the folder the dialog opens in; without another pane this pane's real
    // path is used.
    const ZQFileOperator& initial = shift && other ? *other : *live;
    const ZQPath chosen =
        CommandStarterServices().SelectDestination(ExistingDirectory(initial.GetRealPath()), "ISHファイル出力先選択");
    bool started = false;
    // An empty choice means the dialog was dismissed: nothing is started and nothing is reported.
    if (!chosen.IsEmpty()) {
        RecordCursorHistory(pane, chosen.GetParent(), chosen.GetFileName());
        const int result = slot->StartIshConvert(chosen);
        started = result == ZQFileOperator::kDone;
        if (started)
            live->LockTargetsRead();
        else
            ReportCommandResult("ISH変換", result);
    }
    // Runs even with an empty choice, in which case RecordDestinationHistory records nothing and
    // answers false.
    RecordDestinationHistory(chosen);
    return started;
}

bool ZQCommandStarters::IssueExtract(int pane, bool toOtherPane, bool folderPerArchive)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot)
        return false;
    const ZQFileOperator* other = OtherList(pane);
    const ZQFileOperator* start = toOtherPane ? other : live;
    if (!start)
        return false;
    ZQExtractionChoice choice;
    // Extracting into the other pane or into one folder per archive skips the extraction dialog
    // and uses the start folder, climbed to an existing directory, as it is.
    if (folderPerArchive || toOtherPane) {
        // Without the dialog nothing is ever overwritten.
        choice.destination = ExistingDirectory(start->GetPath());
        choice.folderPerArchive = folderPerArchive;
    } else {
        // The dialog gets this pane's folder and the other pane's path; an empty path stands for
        // no other pane.
        const ZQPath otherPath = other ? other->GetPath() : ZQPath();
        if (!CommandStarterServices().AskExtraction(ExistingDirectory(live->GetPath()), otherPath, choice))
            return false;
    }
    // A destination left empty by the dialog ends the command without a report.
    if (choice.destination.IsEmpty() || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
    const int result = slot->StartExtract(choice.destination, choice.folderPerArchive, choice.overwrite);
    const bool started = result == ZQFileOperator::kDone;
    if (started)
        live->LockTargetsRead();
    else
        ReportCommandResult("書庫解凍", result);
    RecordDestinationHistory(choice.destination);
    return started;
}

bool ZQCommandStarters::IssueSelfExtracting(int pane)
{
    ZQFileOperator* live = CurrentList(pane);
    if (!live || !HasTarget(*live))
        return false;
    const std::shared_ptr<ZQCommandThread> slot = PickSlot();
    if (!slot || !GiveClone(*live, *slot, kReadLockMode))
        return false;
    const ZQPath chosen =
        CommandStarterServices().SelectDestination(ExistingDirectory(live->GetPath()), "自己解凍形式出力先");
    bool started = false;
    if (!chosen.IsEmpty()) {
        RecordCursorHistory(pane, live->GetPath(), live->GetCursorName());
        const int result = slot->StartSelfExtracting(chosen);
        started = result == ZQFileOperator::kDone;
        if (started)
            live->LockTargetsRead();
        else
            ReportCommandResult("自己解凍形式変換", result);
    }
    RecordDestinationHistory(chosen);
    return started;
}

ZQPath ZQCommandStarters::ProposedArchiveName(const ZQPath& directory, const std::string& name)
{
    ZQPath base(name);
    // The target's own extension is dropped before "lzh" is added. When MakeUniqueFileName fails,
    // the plain name is proposed even if it is taken.
    base.RemoveExtension();
    ZQPath archive(directory.GetText(), base.GetText());
    archive.AddExtension("lzh");
    ZQPath unique;
    return MakeUniqueFileName(archive, unique) ? unique : archive;
}
