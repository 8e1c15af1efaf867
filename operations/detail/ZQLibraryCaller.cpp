/*
 * Runs the steps every archive command body shares around a library call, on behalf of one folder
 * object and its slot. Call waits for the library, then restores the slot's title and running
 * state before each call, so a command that runs several calls keeps showing its own name. The
 * other methods check a library or a path before a call is made and gather the folder's targets.
 * Path quoting for command lines is done by two free helpers.
 */
#include "operations/detail/ZQLibraryCaller.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQResponseFile.h"
#include "operations/ZQCommandThread.h"

namespace zqoperations::detail {

namespace {

void SetSlotTitle(const ZQFileOperator& folder, const std::string& name)
{
    // Without a command thread the title is left alone.
    if (ZQCommandThread* thread = folder.GetCommandThread())
        thread->SetTitle(name);
}

}  // namespace

ZQLibraryCaller::ZQLibraryCaller(ZQFileOperator& folder) : m_folder(folder), m_slot(&folder)
{
    // The name starts as the thread's name and stays empty when there is no thread.
    if (const ZQCommandThread* thread = folder.GetCommandThread())
        m_name = thread->GetName();
}

void ZQLibraryCaller::SetCommandName(const std::string& name)
{
    m_name = name;
    SetSlotTitle(m_folder, name);
}

int ZQLibraryCaller::Call(ZQArchiver& archiver, std::optional<ZQArchiverFamily> family,
                          const std::string& commandLine, ArchiverWindow window)
{
    // Waiting comes first so that the title and running state set next belong to this call rather
    // than to one still running.
    WaitWhileArchiverRuns(archiver);
    SetSlotTitle(m_folder, m_name);
    m_slot.SetRunning();
    if (!family)
        return archiver.Command(window, commandLine);
    // With a family the call goes through ZQArchiverCall, which is handed the folder object;
    // without one it goes straight to the archiver.
    ZQArchiverCall call(archiver, *family, &m_folder);
    return call.Run(window, commandLine);
}

void ZQLibraryCaller::ReportOutput(ZQArchiver& archiver)
{
    archiver.FixLineEnds();
    m_slot.Report(archiver.GetOutput());
}

bool ZQLibraryCaller::IsPassable(const std::string& path)
{
    if (IsArchiverSafeText(path))
        return true;
    // Only the report line is written here; the caller decides what fails.
    m_slot.Report(UnsafeNameLine(path));
    return false;
}

bool ZQLibraryCaller::CheckUsable(ZQArchiverAccess::Library library, const std::string& dllName) const
{
    if (ArchiverAccess().IsUsable(library))
        return true;
    ThreadMessageBox(dllName + "は使用できません", m_name, MB_ICONERROR);
    return false;
}

std::vector<const ZQFileItem*> ZQLibraryCaller::Targets() const
{
    std::vector<const ZQFileItem*> targets;
    const int count = m_folder.GetCount();
    // Targets are walked from FirstTarget through NextTarget until the item count; a null item
    // ends the walk early, keeping those already gathered.
    for (int index = m_folder.FirstTarget(); index != count; index = m_folder.NextTarget(index)) {
        const ZQFileItem* item = m_folder.ItemAt(index);
        if (!item)
            break;
        targets.push_back(item);
    }
    return targets;
}

std::string QuotedPath(const std::string& path)
{
    ZQPath quoted(path);
    quoted.QuoteIfNeeded();
    return quoted.GetText();
}

std::string QuotedFolder(const std::string& directory)
{
    // Joining an empty name adds the final separator, so "C:\out" becomes "C:\out\" before it is
    // quoted.
    return QuotedPath(ZQPath::Join(directory, {}));
}

}  // namespace zqoperations::detail
