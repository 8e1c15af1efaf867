#pragma once
// What the folder factory asks of the services object, held here in its
// place: the directory history the factory keeps in step with the tabs and
// the command slots' state; there are no add-ins to tell.

#include "filelist/ZQFolderFactoryServices.h"

class ZQFactoryServicesStandIn final : public ZQFolderFactoryServices {
public:
    ZQHistoryDir& GetHistoryDir() override { return m_history; }
    bool AnyCommandBusy() override;
    std::vector<std::unique_ptr<ZQFileOperator>> CopyRunningOperators() override;
    bool NotifyDirectoryChanged(int, const std::string&) override { return false; }
    void SuppressDirectoryNotify(bool) override {}

private:
    ZQHistoryDir m_history;
};
