#pragma once
// The file manager reached through its automation objects on the session
// bus (the bus starts it when it does not run and has registered itself).
// Only GetUserHome waits for its answer, and not for long: a file manager
// that is stopped or busy never holds the search program up. An error or
// no answer gives "" or false. An answer that comes after this object has
// gone is dropped. The user-interface thread only.

#include "vexfind/ZQFileManagerLink.h"

#include <QObject>

class QDBusMessage;

class ZQFileManagerBus : public ZQFileManagerLink {
public:
    /// How long GetUserHome waits for a file manager that runs.
    static constexpr int kAnswerTimeoutMs = 2000;
    /// How long it waits for one the bus has to start first.
    static constexpr int kStartTimeoutMs = 10000;

    std::string GetUserHome() override;
    void ShowInCurrentPane(const std::string& folder, Answered answered) override;
    void RefreshList(int pane, Answered answered) override;

private:
    void Send(const QDBusMessage& call, Answered answered);

    /// Holds the calls whose answers are awaited.
    QObject m_pending;
};
