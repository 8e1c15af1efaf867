#pragma once
// The file manager reached through its automation objects on the session
// bus (the bus starts it when it does not run and has registered itself).
// Every call but RefreshList waits for its answer; an error or no answer
// gives "" or false. An answer that comes after this object has gone is
// dropped. The user-interface thread only.

#include "vexfind/ZQFileManagerLink.h"

#include <QObject>

class ZQFileManagerBus : public ZQFileManagerLink {
public:
    std::string GetUserHome() override;
    bool ShowInCurrentPane(const std::string& folder) override;
    void RefreshList(int pane, std::function<void(bool reached)> answered) override;

private:
    /// Holds the calls whose answers are awaited.
    QObject m_pending;
};
