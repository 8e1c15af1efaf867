#include "filelist/ZQPathChanger.h"

#include "common/ZQDriveInfo.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQPathChangerVisitor.h"
#include "filelist/ZQRetireFolder.h"
#include "filelist/ZQVisitorPost.h"
#include "filelist/virtual/ZQArchiveFiles.h"
#include "filelist/virtual/ZQFileTray.h"
#include "filelist/virtual/ZQTrayReadStatus.h"
#include "platform/WinTypes.h"

namespace {

// This thread may wait for what closing needs; no clean-up thread is due.
template <typename List>
void CloseAndDelete(std::unique_ptr<List>& list)
{
    if (list)
        list->Close();
    list.reset();
}

}  // namespace

ZQPathChanger::ZQPathChanger(ZQFolderFactory& factory, ZQFolderFactoryServices& services)
    : ZQWorkThread("PathChanger:"), m_factory(factory), m_services(services)
{
}

ZQPathChanger::~ZQPathChanger()
{
    RetireFolderObject(std::move(m_newFolder));
    RetireFolderObject(std::move(m_leftFolder));
}

void ZQPathChanger::SetChange(const Target& target, std::unique_ptr<ZQFileList> leftFolder, const ZQPath& path,
                              const std::string& cursorName, const std::string& mask)
{
    m_target = target;
    m_leftFolder = std::move(leftFolder);
    m_path = path;
    m_cursorName = cursorName;
    m_mask = mask;
}

bool ZQPathChanger::Start()
{
    SetName("PathChanger:" + m_path.GetText());
    return ZQWorkThread::Start();
}

bool ZQPathChanger::StopsAtOnce() const
{
    return m_path.HasExtension("FTR");
}

bool ZQPathChanger::Run()
{
    m_leftPath = m_leftFolder ? m_leftFolder->GetPath() : ZQPath();
    const bool ok = ReadFolder(m_path);
    if (!ok)
        CloseAndDelete(m_newFolder);
    if (!StopRequested()) {
        PostFolderFactoryVisitor(std::make_unique<ZQPathChangerVisitor>(
            m_target, m_leftPath, m_path, std::move(m_newFolder), m_cursorName, m_commandBusy, m_failure));
    }
    CloseAndDelete(m_leftFolder);
    return ok;
}

bool ZQPathChanger::ReadFolder(const ZQPath& target)
{
    ZQPath path = target;
    if (!FindExistingPath(path))
        return false;

    m_commandBusy = false;
    // The target itself first: an archive or file-tray path is no directory
    // but still opens.
    ZQPath used = target;
    std::unique_ptr<ZQFileOperator> folder = m_factory.CreateFolder(target);
    if (!folder) {
        path.ClimbToExistingDir();
        used = path;
        folder = m_factory.CreateFolder(path);
        if (!folder)
            return false;
    }
    folder->SetMask(m_mask);
    folder->SetPane(m_target.pane);
    if (m_services.AnyCommandBusy())
        m_commandBusy = true;
    folder->SetRealPath(used);
    if (!Read(*folder)) {
        if (auto* archive = dynamic_cast<ZQArchiveFiles*>(folder.get()))
            m_failure = archive->ExplainListFailure();
        else if (auto* tray = dynamic_cast<ZQFileTray*>(folder.get()))
            m_failure = tray->GetReadFailure();
        CloseAndDelete(folder);
        return false;
    }
    m_newFolder = std::move(folder);
    return true;
}

// A tray is read with its progress in the status bar, and its read ends
// when the change is no longer wanted (a later change of the tab, quitting).
bool ZQPathChanger::Read(ZQFileOperator& folder)
{
    auto* tray = dynamic_cast<ZQFileTray*>(&folder);
    if (!tray)
        return folder.Reread();
    ZQTrayReadStatus status(tray->GetTrayPath(), [this] { return StopRequested(); });
    tray->SetReadProgress([&status](std::uint64_t done, std::uint64_t total) { return status.Report(done, total); });
    const bool read = tray->Reread();
    tray->SetReadProgress({});
    return read;
}

// Turns `path` into a path that exists: a changed medium is shown from its
// root, a missing folder from its nearest existing parent. False when
// nothing can be entered (access denied, a drive not ready, no existing
// parent).
bool ZQPathChanger::FindExistingPath(ZQPath& path) const
{
    // Only a folder that recorded its volume's serial can tell a medium change.
    const plat::DWORD leftSerial = m_leftFolder ? m_leftFolder->GetVolumeSerial() : 0;
    if (leftSerial != 0 && ZQPath(path.GetRoot()).IsSameDirText(m_leftPath.GetRoot())
        && GetVolumeSerial(path) != leftSerial)
        path.MakeRoot();
    if (path.Exists())
        return true;
    // A folder that may be passed through but not listed still holds what
    // is named in it.
    if (path.GetLastError() == plat::ERROR_ACCESS_DENIED)
        return ZQTrayFile::Exists(path);
    if (!IsDriveReady(path))
        return false;
    path.ClimbToExistingDir();
    return path.Exists();
}
