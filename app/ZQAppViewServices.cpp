/*
 * Answers the views' questions about the services object by looking it up at each call, so every
 * getter gives null and every command false once it has shut down. The archiver wrappers are a
 * member that finds the archiver set on each Find, so the pointer handed out stays usable while
 * the set changes.
 */
#include "app/ZQAppViewServices.h"

#include "app/core/ZQAppServices.h"
#include "common/ZQWinConstants.h"
#include "ui/dialogs/CExecHistoryDlg.h"

namespace {

ZQAppServices* Services()
{
    return ZQAppServices::GetExistingInstance();
}

}  // namespace

ZQJumpDir* ZQAppViewServices::GetJumpDir()
{
    return Services() ? &Services()->GetJumpDir() : nullptr;
}

ZQHistoryDir* ZQAppViewServices::GetHistoryDir()
{
    return Services() ? &Services()->GetHistoryDir() : nullptr;
}

ZQHistoryExec* ZQAppViewServices::GetHistoryExec()
{
    return Services() ? &Services()->GetHistoryExec() : nullptr;
}

ZQArchiverWrappers* ZQAppViewServices::GetArchiverWrappers()
{
    return Services() && Services()->HasArchivers() ? &m_wrappers : nullptr;
}

ZQArchiver* ZQAppViewServices::Wrappers::Find(plat::DWORD library)
{
    // The shared pointer keeps the set alive for the lookup; a wrapper that exists but is not
    // loaded counts as absent.
    const std::shared_ptr<ZQArchiverSet> archivers = Services() ? ZQAppServices::GetArchivers() : nullptr;
    ZQArchiver* wrapper = archivers ? archivers->Find(library) : nullptr;
    return wrapper && wrapper->IsLoaded() ? wrapper : nullptr;
}

bool ZQAppViewServices::LaunchFileSearch(int pane)
{
    return Services() && Services()->LaunchFileSearch(pane);
}

bool ZQAppViewServices::ShowExecHistory()
{
    // The dialog is passed as a function, so the services object shows it on its own execution
    // history.
    return Services() && Services()->ShowExecHistory(&ChooseExecHistory);
}

bool ZQAppViewServices::ChooseExecHistory(ZQHistoryExec& history, std::string& command, std::string& directory)
{
    CExecHistoryDlg dialog;
    dialog.history = &history;
    if (dialog.DoModal() != IDOK)
        return false;
    command = dialog.resultCommand;
    directory = dialog.resultDirectory;
    return true;
}
