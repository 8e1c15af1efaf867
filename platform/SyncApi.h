#pragma once
// Named objects shared between the processes of one user in one desktop
// session: named mutexes and the "windows" of other processes, both kept
// in the private runtime folder (the folder GetTempPath gives, mode 0700,
// owner checked) and keyed by the display ($DISPLAY without its screen
// number, else $WAYLAND_DISPLAY), so that a process on another display
// neither finds nor blocks them.
//
// Each call returns what Windows returns (null or FALSE on failure) and sets
// the thread's last error on failure.
//
// A named mutex here marks that some process holds it open: it is a file
// locked with a shared flock by every holder, so it vanishes with the last
// holder, also when that holder crashed. Ownership and waiting are not
// offered; nothing in the program waits on a named mutex.
//
// A window endpoint stands for a window that another process addresses by
// its class name (bring it to the front, restore it, close it): a
// Unix-domain socket that accepts short text messages from processes of the
// same user only.

#include "platform/WinTypes.h"

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

/// Creates the named mutex, or opens it when another holder exists; the
/// last error is then ERROR_ALREADY_EXISTS although the call succeeded.
HANDLE CreateMutex(const std::string& name);
/// Opens the named mutex when some process holds it; otherwise null with
/// ERROR_FILE_NOT_FOUND.
HANDLE OpenMutex(const std::string& name);
/// Closes a handle from CreateMutex or OpenMutex.
BOOL CloseMutex(HANDLE mutex);

/// The longest message a window endpoint takes, in bytes.
constexpr std::size_t kMaxWindowMessage = 4096;

/// Runs on the endpoint's own thread, once per message received; what it
/// throws is dropped.
using WindowMessageHandler = std::function<void(const std::string& message)>;

/// Starts listening as the window `name`. A live endpoint of that name in
/// any process gives null with ERROR_ALREADY_EXISTS; one left behind by a
/// process that ended is taken over.
HANDLE CreateWindowEndpoint(const std::string& name, WindowMessageHandler handler);
/// Stops listening and waits until the handler has returned; the name is
/// free again when this returns. Not to be called from the handler.
BOOL CloseWindowEndpoint(HANDLE endpoint);

/// Delivers `message` to the window `name` of any process of this user.
/// ERROR_FILE_NOT_FOUND when no endpoint of that name listens,
/// ERROR_INVALID_PARAMETER for a message longer than kMaxWindowMessage or
/// an empty one (an endpoint hands its handler no empty message).
BOOL SendWindowMessage(const std::string& name, const std::string& message);
/// Whether an endpoint of that name listens, without handing it anything;
/// FALSE with ERROR_FILE_NOT_FOUND when none does.
BOOL FindWindow(const std::string& name);

}  // namespace plat
