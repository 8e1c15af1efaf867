#pragma once
// The file manager's application object: brings the program up in order
// (single instance, automation registration, installation check, options,
// document, main window, command line, start-up file tray), drives the idle
// steps while the event loop runs, and takes everything down in order.
// One per process, made in main after the Qt application; user-interface
// thread only.

#include "app/CFilerDoc.h"
#include "app/ZQAppFrameHost.h"
#include "app/ZQAppIdleHost.h"
#include "app/ZQAutomationBus.h"
#include "app/ZQCommandLine.h"
#include "app/ZQFactoryServicesStandIn.h"
#include "app/ZQFrameEndpoint.h"
#include "app/ZQIdleSteps.h"
#include "app/ZQSingleInstance.h"
#include "operations/ZQOperationBodies.h"
#include "ui/ZQCommandViewStarters.h"
#include "ui/dialogs/ZQQtNameClashQuestion.h"

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class ZQIdleDriver;
class ZQQtUiService;
class ZQServicesStandIn;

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

    const CFilerDoc& GetDocument() const { return m_doc; }

private:
    bool RunStartup();
    bool RegisterComServer();
    bool CheckInstallation();
    void CreateMainWindow();
    void DestroyMainWindow();

    ZQCommandLine m_commandLine;
    ZQSingleInstance m_instance;
    ZQAutomationBus m_bus;
    std::unique_ptr<ZQQtUiService> m_ui;
    std::unique_ptr<ZQServicesStandIn> m_services;
    ZQAppIdleHost m_idleHost;
    ZQIdleSteps m_idleSteps{m_idleHost};
    std::unique_ptr<ZQIdleDriver> m_idleDriver;
    CFilerDoc m_doc;
    ZQAppFrameHost m_frameHost{m_doc};
    ZQFactoryServicesStandIn m_factoryServices;
    ZQFrameEndpoint m_endpoint;
    // What the file commands use while the main window lives.
    ZQOperationBodies m_bodies;
    ZQQtNameClashQuestion m_nameClashQuestion;
    ZQCommandViewStarters m_viewStarters;
    std::unique_ptr<CMainFrame> m_frame;
    int m_exitCode = 0;
};
