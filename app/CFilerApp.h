#pragma once
// The file manager's application object: brings the program up in order
// (single instance, automation registration, installation check, options,
// document, main window, command line, start-up file tray), drives the idle
// steps while the event loop runs, and takes everything down in order.
// One per process, made in main after the Qt application; user-interface
// thread only.

#include "app/core/CFilerDoc.h"
#include "app/ZQAppFrameHost.h"
#include "app/ZQAppIdleHost.h"
#include "app/core/ZQCommandLine.h"
#include "app/ZQCompositionRoot.h"
#include "app/ZQFrameEndpoint.h"
#include "app/core/ZQIdleSteps.h"
#include "app/core/ZQSingleInstance.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class ZQIdleDriver;

class CFilerApp {
public:
    /// `arguments`: the command line after the program name.
    explicit CFilerApp(const std::vector<std::string>& arguments);
    ~CFilerApp();
    CFilerApp(const CFilerApp&) = delete;
    CFilerApp& operator=(const CFilerApp&) = delete;

    /// The start-up sequence; false ends the program before its event loop
    /// (another instance was raised, registration was done, or start-up
    /// failed).
    bool InitInstance();
    /// Takes the program down; the process's exit code.
    int ExitInstance();
    /// Asked from outside (SIGTERM, SIGINT, SIGHUP) to end: the event loop
    /// ends, and every dialog's with it, without the exit question; once
    /// set, the event loop is not to be entered. ExitInstance then cancels
    /// the running commands, answering their questions with Cancel, and
    /// saves and removes what the program's own exit does.
    bool IsEndRequested() const { return m_endRequested; }
    void RequestEnd();

    const CFilerDoc& GetDocument() const { return m_doc; }
    const ZQCompositionRoot& GetCompositionRoot() const { return m_root; }
    /// The main window while it lives; null before and after.
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    /// The idle steps, as the event loop runs them when its queue is empty.
    ZQIdleSteps& GetIdleSteps() { return m_idleSteps; }

    /// What the installation check finds missing, as the status bar says
    /// it; empty when nothing is.
    static std::string MissingInstallation();

private:
    bool RunStartup();
    /// Registers or unregisters the automation server when the command line
    /// asks for it, whether or not another instance runs, and tells a
    /// failure on standard error; true when it was asked (start-up ends).
    bool RunRegistration();
    bool RegisterComServer();
    bool CheckInstallation();
    void CreateMainWindow();
    void ActivateRestoredPane(int pane);
    void ShowStartNotices();
    void DestroyMainWindow();

    ZQCompositionRoot m_root;
    ZQCommandLine m_commandLine;
    ZQSingleInstance m_instance;
    ZQAppIdleHost m_idleHost;
    ZQIdleSteps m_idleSteps{m_idleHost};
    std::unique_ptr<ZQIdleDriver> m_idleDriver;
    CFilerDoc m_doc;
    ZQAppFrameHost m_frameHost{m_doc};
    ZQFrameEndpoint m_endpoint;
    std::unique_ptr<CMainFrame> m_frame;
    std::string m_storeNotice;
    bool m_currentDirsLoaded = false;
    bool m_endRequested = false;
    int m_exitCode = 0;
};
