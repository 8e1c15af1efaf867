#pragma once
// Where a command id becomes work. Each controller registers a handler for
// every id it serves, beside the command table's entry for that id (the
// pane's commands, the main frame's, the application's own); menus, tool
// bars, keys, context menus, and the automation objects and the
// configuration program through them, all call Execute. A pane's commands
// run on the pane that is active when they arrive, then the frame's and
// the application's are tried.
//
// Owned by the main frame, which keeps the active pane; user-interface
// thread only.

#include <array>
#include <functional>
#include <map>

class ZQCommandDispatcher {
public:
    /// Who serves a command: one of the two panes, the frame or the
    /// application.
    enum Scope { kPane0 = 0, kPane1 = 1, kFrame = 2, kApplication = 3 };
    /// The work of a command; it is given the id, so that one handler can
    /// serve a family of ids (the drives A: to Z:, say).
    using Handler = std::function<void(int id)>;

    /// `activePane` tells which pane's handlers Execute tries.
    explicit ZQCommandDispatcher(std::function<int()> activePane);

    /// `handler` serves `id` in `scope`, replacing what served it there.
    void Register(Scope scope, int id, Handler handler);
    /// The same handler for every id from `first` to `last`.
    void Register(Scope scope, int first, int last, const Handler& handler);
    /// Forgets every handler of `scope`: its controller is going.
    void Unregister(Scope scope);

    /// Runs `id` with the active pane's handler, else the frame's, else
    /// the application's; false when none serves it.
    bool Execute(int id) const;
    /// Runs `id` with pane `pane`'s handler only; false when it has none.
    bool ExecuteOnPane(int pane, int id) const;

    static Scope PaneScope(int pane) { return pane == 1 ? kPane1 : kPane0; }

private:
    bool Run(Scope scope, int id) const;

    std::function<int()> m_activePane;
    std::array<std::map<int, Handler>, 4> m_handlers;
};
