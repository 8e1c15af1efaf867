#pragma once
// Where the running program connects its pieces. The lower layers declare
// small interfaces for what only a higher layer can do (ask the user, show
// a dialog, run a file command's body, find a file's type) and keep a
// default until an implementation is installed; Connect installs every
// implementation the program has, top to bottom in one list, and
// Disconnect takes them out again in reverse order. To connect a new
// piece: one Install line in Connect, which makes its implementation and
// keeps it as long as the root lives.
//
// The root also starts and stops the services object (ZQAppServices) that
// several of those implementations read: start-up makes it before the main
// window, and the window's destruction stops it before the folder factory
// goes.
//
// A hook whose implementation comes with a piece of the program that is
// not built yet keeps its default, which says so in the status bar; such
// hooks are listed in PendingHooks, each with the missing piece as the
// program names it.
//
// One per process, made after the Qt application and used on the
// user-interface thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZQQtUiService;

class ZQCompositionRoot {
public:
    /// A connected hook: its name, and whether its implementation is the
    /// one installed now.
    struct Hook {
        std::string name;
        std::function<bool()> installed;
    };

    /// A hook, or a member of a hook, that keeps its stand-in until a later
    /// piece of the program implements it.
    struct PendingHook {
        const char* hook;
        /// What the stand-in says is missing ("テキストビューワ" in
        /// "テキストビューワは未実装です").
        const char* missing;
    };

    ZQCompositionRoot();
    /// Disconnects what is still connected.
    ~ZQCompositionRoot();
    ZQCompositionRoot(const ZQCompositionRoot&) = delete;
    ZQCompositionRoot& operator=(const ZQCompositionRoot&) = delete;

    /// Installs every implementation; once.
    void Connect();
    /// Restores every hook to what it held before Connect.
    void Disconnect();

    /// Makes the services object, which loads the options, starts the
    /// settings watch and loads the lists; then, with `archivers` (no
    /// "/NODLL"), its archiver wrappers by the "ArchiverDLL" option.
    void StartServices(bool archivers);
    /// Deletes the archiver wrappers, then shuts the services object down
    /// (it saves the lists and the options and ends the thread registry).
    /// Never makes the services object; after it none is made again.
    void StopServices();

    ZQQtUiService& GetUiService() { return *m_ui; }
    /// The hooks Connect installed, in order.
    const std::vector<Hook>& GetHooks() const { return m_hooks; }
    /// The hooks still waiting for their piece of the program.
    static const std::vector<PendingHook>& PendingHooks();

private:
    /// The services object's dialogs, for the instance StartServices makes.
    void InstallServicesParts();
    /// Makes an Implementation, keeps it, and installs it through `set`.
    template <class Implementation, class Interface>
    void Install(const char* name, Interface* (*set)(Interface*));
    /// Installs `implementation` through `set`, which answers what it
    /// replaced, and notes how to put that back.
    template <class Interface>
    void Install(const char* name, Interface* (*set)(Interface*), Interface* implementation);

    std::unique_ptr<ZQQtUiService> m_ui;
    std::vector<std::shared_ptr<void>> m_implementations;
    std::vector<Hook> m_hooks;
    std::vector<std::function<void()>> m_undo;
};
