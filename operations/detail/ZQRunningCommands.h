#pragma once
// Counts the command threads that have begun and not yet returned, so that
// the program's exit can wait for them.

namespace zqoperations::detail {

class ZQRunningCommands {
public:
    ZQRunningCommands() = delete;

    /// A command thread is about to begin.
    static void Enter();
    /// A command thread has let go of its slot and returns (or never began).
    static void Leave();
    static int Count();
    /// Waits until no command thread runs. On the user-interface thread its
    /// pending work is served meanwhile, so a thread waiting for an answer
    /// from it can end.
    static void WaitForAll();
};

}  // namespace zqoperations::detail
