#pragma once
// The services object as the folder factory sees it: the directory history
// the factory keeps in step with the tabs, and the command slots' state.
// It lives as long as the factory can run path changers, which ask from
// their own threads, and finds the services object on each call; once the
// services have shut down, the factory works on a spare, empty history.
// Add-ins are not told of folder changes until the notifier exists: those
// members keep the stand-ins of ZQFolderFactoryServices.

#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQHistoryDir.h"

class ZQAppFactoryServices final : public ZQFolderFactoryServices {
public:
    /// The services object's history; the spare one without it.
    ZQHistoryDir* GetHistoryDir() override;
    bool AnyCommandBusy() override;
    std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() override;

private:
    ZQHistoryDir m_spare;
};
