#pragma once
// The file manager reached through its automation objects on the session
// bus (the bus starts it when it does not run and has registered itself).
// Every call waits for its answer; an error or no answer gives "" or false.
// The user-interface thread only.

#include "vexfind/ZQFileManagerLink.h"

class ZQFileManagerBus : public ZQFileManagerLink {
public:
    std::string GetUserHome() override;
    bool ShowInCurrentPane(const std::string& folder) override;
    bool RefreshList(int pane) override;
};
