#pragma once
// Events, change notifications on folders, and waiting for either.
//
// Each call returns what Windows returns (null, INVALID_HANDLE_VALUE, FALSE
// or WAIT_FAILED on failure) and sets the thread's last error on failure.
// Handles from CreateEvent are closed with CloseHandle (FileApi.h), those
// from FindFirstChangeNotification with FindCloseChangeNotification.
//
// An event may be set and reset from any thread. A change handle belongs to
// one thread at a time: the one that waits on it and re-arms it.
//
// A change handle becomes signalled when a change that its filter asks for
// happens in the folder (or, with a subtree, in any folder below it; new
// subfolders are watched as they appear) and stays signalled until
// FindNextChangeNotification. Changes that happen after a wait saw the handle
// signalled are kept: once re-armed, the handle is signalled again at once,
// so no change between two waits goes unreported. A watched folder that is
// removed or renamed counts as a change of it.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
/// The most handles one wait takes.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Change filter bits. Other bits are refused.
constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x1;   // a file created, deleted or renamed
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x2;    // the same for a folder
constexpr DWORD FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4;  // attributes, permissions, extended attributes
// The kernel reports a file written and its times set alike, so both of
// these see either.
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x8;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;

/// A new event, signalled when `initialState` is set. A manual-reset event
/// stays signalled until ResetEvent; an auto-reset one is unsignalled again
/// by the wait it ends.
HANDLE CreateEvent(BOOL manualReset, BOOL initialState);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

/// Starts watching the folder `path` for the changes in `filter`, with
/// `watchSubtree` also every folder below it (symbolic links are not
/// followed). ERROR_DIRECTORY when `path` is not a folder,
/// ERROR_INVALID_PARAMETER for an empty or unknown filter.
HANDLE FindFirstChangeNotification(const std::string& path, BOOL watchSubtree, DWORD filter);
/// Unsignals the handle to wait for the next change.
BOOL FindNextChangeNotification(HANDLE change);
BOOL FindCloseChangeNotification(HANDLE change);

/// Waits until one of the handles (events and change handles) is signalled
/// or `milliseconds` have passed (INFINITE: no limit). The result is
/// WAIT_OBJECT_0 + the lowest index of a signalled handle, or WAIT_TIMEOUT.
/// Only waiting for any one handle is offered: `waitAll` set gives
/// ERROR_INVALID_PARAMETER, as do no handles or more than
/// MAXIMUM_WAIT_OBJECTS; a handle of another kind gives ERROR_INVALID_HANDLE.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

}  // namespace plat
