#pragma once
// The services object as the file views and the main frame reach it: its
// lists and its commands, found anew on each call, so that nothing is
// asked of it once it has shut down. Also the execution-history dialog the
// services object's command shows. User-interface thread only.

#include "ui/views/ZQViewServices.h"
#include "ui/dialogs/COptionDllDlg.h"

#include <string>

class ZQAppViewServices final : public ZQViewServices {
public:
    ZQJumpDir* GetJumpDir() override;
    ZQHistoryDir* GetHistoryDir() override;
    ZQHistoryExec* GetHistoryExec() override;
    /// The services object's wrappers; null once it has shut down or when
    /// it made none ("/NODLL").
    ZQArchiverWrappers* GetArchiverWrappers() override;
    bool LaunchFileSearch(int pane) override;
    bool ShowExecHistory() override;

    /// CExecHistoryDlg on `history`: true, with the chosen line and its
    /// folder, on OK.
    static bool ChooseExecHistory(ZQHistoryExec& history, std::string& command, std::string& directory);

private:
    class Wrappers final : public ZQArchiverWrappers {
    public:
        ZQArchiver* Find(plat::DWORD library) override;
    };

    Wrappers m_wrappers;
};
