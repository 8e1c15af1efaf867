#pragma once
// The configuration program's application object. Start-up, in order:
// the registration switches write or remove the bus's service file, have
// a running bus read its service files again, and end; a second server
// ends at once; otherwise the configuration object
// goes on the session bus under the program's name. Started by hand while
// another instance runs (the bus server waiting for its next call), the
// program shows a launcher of its own, off the bus. Started by the bus
// (the embedding switch) the program has no window, stays when its last
// dialog closes, and ends once no call has come for a while; started by
// hand it shows its launcher and ends when the launcher closes. Started by
// the bus server for a caller on another display (the dialog switch), it
// shows that one dialog there and ends.
//
// One per process, made after the Qt application; user-interface thread.

#include "platform/WinTypes.h"
#include "vexset/CZQConfig.h"
#include "vexset/ZQVexsetCommandLine.h"

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class ZQConfigBusObject;
class ZQQtUiService;
class ZQUiService;

class CVexsetApp {
public:
    /// How long the windowless server waits for another call.
    static constexpr int kIdleExitMs = 10000;
    /// Said once when there is no session bus.
    static constexpr const char* kNoBusNotice =
        "セッションバスに接続できません。zq/yからの呼び出しを受けずに起動します。";

    /// `arguments` follow the program name; `idleExitMs` is how long the
    /// windowless server stays without calls.
    explicit CVexsetApp(const std::vector<std::string>& arguments, int idleExitMs = kIdleExitMs);
    ~CVexsetApp();
    CVexsetApp(const CVexsetApp&) = delete;
    CVexsetApp& operator=(const CVexsetApp&) = delete;

    /// Starts the program: true when the event loop should run (the
    /// windowless server), false when the program ends now (ExitInstance
    /// then gives its status).
    bool InitInstance();
    /// Releases what start-up took; the program's exit status.
    int ExitInstance();

private:
    bool RunStartup();
    void RunLauncher();
    bool HandleRegistration();
    /// Takes the instance mutex; false when another instance holds it.
    bool ClaimInstance();
    /// Puts the configuration object and the program's name on the bus;
    /// false when there is no bus or another process has the name.
    bool ConnectBus();
    void DisconnectBus();
    void OnBusy(bool busy);
    /// The idle time is over: give the name back and end once no call
    /// that reached the program before runs or waits.
    void EndWhenIdle();

    ZQVexsetCommandLine m_commandLine;
    int m_idleExitMs;
    std::unique_ptr<ZQQtUiService> m_ui;
    ZQUiService* m_previousUi = nullptr;
    CZQConfig m_config;
    std::unique_ptr<ZQConfigBusObject> m_busObject;
    bool m_busRegistered = false;
    plat::HANDLE m_mutex = nullptr;
    QTimer m_idle;
    bool m_ending = false;
    int m_exitCode = 0;
};
