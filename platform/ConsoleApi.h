#pragma once
// Requests from outside to end the program: the signals a terminal, the
// session or `kill` sends (SIGINT, SIGHUP, SIGTERM), handed to a handler
// as Windows hands a program its console's close and shutdown events.
//
// Returns what Windows returns (FALSE on failure, with the last error).

#include "platform/WinTypes.h"

#include <functional>

namespace plat {

constexpr DWORD CTRL_C_EVENT = 0;         ///< SIGINT: Ctrl+C in the terminal
constexpr DWORD CTRL_CLOSE_EVENT = 2;     ///< SIGHUP: the terminal or the session went away
constexpr DWORD CTRL_SHUTDOWN_EVENT = 6;  ///< SIGTERM: asked to end, as at shutdown

using ConsoleCtrlHandler = std::function<void(DWORD event)>;

/// With `add`, SIGINT, SIGHUP and SIGTERM no longer end the process: each
/// one calls `handler` with its event, on a thread of plat's own, in the
/// order they came. One handler per process: another `add` replaces it.
/// Without `add` the three signals end the process again, and the call
/// waits until a handler that is running has returned; not to be called
/// from the handler.
BOOL SetConsoleCtrlHandler(ConsoleCtrlHandler handler, BOOL add);

}  // namespace plat
