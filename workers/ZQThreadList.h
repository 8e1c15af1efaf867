#pragma once
// The registry of worker threads that nobody else owns (the start-up
// file-tray runner, the path changer, list clean-up, background launches).
// It holds a reference to each, deletes those that only it still holds when
// purged at idle time, tells whether any is left when the program is about
// to close, and at shut-down waits for all of them to end before it lets
// go of them.
//
// One registry per process, reached through Get from first use until
// Shutdown; after that Get answers null for the rest of the process.

#include "workers/ZQWorkThreadRef.h"

#include <list>
#include <mutex>
#include <string>

class ZQThreadList {
public:
    ZQThreadList() = default;
    ~ZQThreadList() = default;
    ZQThreadList(const ZQThreadList&) = delete;
    ZQThreadList& operator=(const ZQThreadList&) = delete;

    /// The process's registry, made on first use; null after Shutdown.
    static ZQThreadList* Get();
    /// Asks every registered thread to stop and waits until all have ended
    /// (serving the user-interface thread's queue when called there), then
    /// destroys the process's registry (objects only it held are deleted)
    /// and refuses to make another. False when there is none.
    static bool Shutdown();
    /// Lets Get make a new registry after Shutdown. For tests, which run
    /// more than one life of the program in one process.
    static void AllowNewInstance();

    /// Appends a copy of `thread`, which then counts as one more holder.
    void Add(const ZQWorkThreadRef& thread);
    /// Deletes, in registration order, every entry whose object only the
    /// registry still holds (its thread has ended and nobody owns it).
    void Purge();
    /// Purges, then true when an entry is left.
    bool AnyRunning();
    /// Each registered thread's name followed by one blank, in order of
    /// registration ("tray path " for two); "" when empty.
    std::string RunningNames();
    /// Asks every registered thread to stop and waits until all have ended,
    /// also those added meanwhile, serving the user-interface thread's
    /// queue when called there. For shut-down.
    void WaitForAll();

private:
    std::recursive_mutex m_lock;
    std::list<ZQWorkThreadRef> m_entries;
};
