#pragma once
// Where the running program connects its pieces. The lower layers declare
// hooks (common/ZQHook.h) for what only a higher layer can do (ask the
// user, show a dialog, run a file command's body, find a file's type);
// Connect installs every implementation the program has, top to bottom in
// one list, and Disconnect takes them out again in reverse order. To
// connect a new piece: one Install line in Connect, which makes its
// implementation and keeps it as long as the root lives.
//
// The root also owns what those implementations share with the main
// window (the launcher of viewers and dialogs), and starts and stops the
// services object (ZQAppServices) that several of them read: start-up
// makes it before the main window, and the window's destruction stops it
// before the folder factory goes. It owns the automation objects too, with
// the events sender that the command threads, the text viewer and the
// add-in notifier share, and the program's name on the session bus.
//
// A hook, or a member of one, whose work comes with a piece of the program
// that is not built yet keeps its stand-in, which says so where the user
// asked for something; PendingHooks lists each with the missing piece as
// the program names it, and CheckWiring holds the list against the hooks.
//
// One per process, made after the Qt application and used on the
// user-interface thread only.

#include "app/ZQLauncher.h"
#include "automation/ZQSessionBus.h"
#include "common/ZQHook.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class ZQAddinInputFilter;
class ZQAppAutomationHost;
class ZQAutomationEvents;
class ZQAutomationObjects;
class ZQQtUiService;

class ZQCompositionRoot {
public:
    /// A hook, a member of a hook, or a stand-in in the program's own code
    /// that waits for a later piece of the program.
    struct PendingHook {
        /// A whole hook, which stays uninstalled; a member
        /// ("ZQFooServices::Bar") whose stand-in body the installed
        /// implementation inherits; or a stand-in its piece replaces.
        const char* hook;
        /// What the stand-in says is missing ("<what>" in
        /// "<what>は未実装です").
        const char* missing;
        /// For a member: InheritsStandIn of the installed implementation's
        /// member, false once the piece is built and the entry must go.
        bool inherited = true;
    };

    ZQCompositionRoot();
    /// Disconnects what is still connected.
    ~ZQCompositionRoot();
    ZQCompositionRoot(const ZQCompositionRoot&) = delete;
    ZQCompositionRoot& operator=(const ZQCompositionRoot&) = delete;

    /// Installs every implementation; once.
    void Connect();
    /// Puts every hook back to what it held before Connect.
    void Disconnect();

    /// The window the user-interface service's boxes and the launcher's
    /// viewers and dialogs belong to, and that automation reads and steers;
    /// null while there is none.
    void SetMainWindow(CMainFrame* window);

    /// Puts the automation objects on the session bus and takes the
    /// program's name there; the events leave on it from now on. Without a
    /// bus `notice` hears so once and the program runs without automation.
    /// True when this process owns the name.
    bool StartAutomation(const std::function<void(const std::string&)>& notice);
    /// Gives the name back and takes the objects off the bus; the events go
    /// nowhere from now on.
    void StopAutomation();

    /// Makes the services object, which loads the options, starts the
    /// settings watch and loads the lists; then, with `archivers` (no
    /// "/NODLL"), its archiver wrappers by the "ArchiverDLL" option.
    void StartServices(bool archivers);
    /// Deletes the archiver wrappers, then shuts the services object down
    /// (it saves the lists and the options and ends the thread registry).
    /// Never makes the services object; after it none is made again.
    void StopServices();

    ZQQtUiService& GetUiService() { return *m_ui; }

    /// The hooks, members and stand-ins still waiting for their piece of
    /// the program.
    static const std::vector<PendingHook>& PendingHooks();
    /// What is wrong with `hooks` as `pending` says they should stand: a
    /// hook neither installed nor pending, a pending hook installed, an
    /// implementation that inherits a stand-in's answers, a pending member
    /// that is built, an entry without words. One line each; empty when the
    /// wiring is sound.
    static std::vector<std::string> CheckWiring(const std::vector<const ZQHookBase*>& hooks,
                                                const std::vector<PendingHook>& pending);

private:
    /// Makes an Implementation from `arguments`, keeps it, and installs it.
    template <class Implementation, class Interface, class... Arguments>
    void Install(ZQHook<Interface>& hook, Arguments&... arguments);
    /// Installs `implementation`, which the caller keeps, and notes how to
    /// put back what it replaced.
    template <class Interface>
    void InstallKept(ZQHook<Interface>& hook, Interface& implementation);

    std::unique_ptr<ZQQtUiService> m_ui;
    ZQLauncher m_launcher;
    std::vector<std::shared_ptr<void>> m_implementations;
    std::vector<std::function<void()>> m_undo;
    bool m_connected = false;

    std::shared_ptr<ZQAutomationEvents> m_events;
    std::unique_ptr<ZQAppAutomationHost> m_automationHost;
    std::unique_ptr<ZQAutomationObjects> m_automation;
    std::unique_ptr<ZQAddinInputFilter> m_addinInput;
    ZQSessionBus m_bus;
};
