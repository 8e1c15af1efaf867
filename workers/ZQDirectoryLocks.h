#pragma once
// The advisory locks that keep command threads from disturbing each other's
// directories: a copy may read a directory that another copy reads, but no
// thread may change a directory, one inside it or one enclosing it while
// another thread works there. One table of eight slots per process
// (Instance); tests build their own.
//
// A folder is known by what it is, not by how it was named: two paths that
// reach one folder (another drive letter, a link, a bind mount) are the
// same folder, and one folder lies inside another when the other is among
// the folders the kernel passes through to reach it (plat's identity
// chain). A path that does not resolve to a folder on this host compares
// as text instead, with a trailing backslash added and ASCII case ignored,
// so C:\data encloses C:\data\sub but not C:\database. A thread's own
// locks never block it. Locks belong to the thread that took them: only
// that thread releases them (Release, ReleaseThread).
//
// Every member may be called from any thread; the table never waits.
// Waiting and retrying is the command thread's business.

#include "common/ZQPath.h"
#include "platform/FileApi.h"

#include <array>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ZQLockRequestList;

class ZQDirectoryLocks {
public:
    /// Lock kinds, weakest first.
    static constexpr int kNone = 0;
    /// The thread only reads the directory.
    static constexpr int kRead = 1;
    /// The thread changes the directory.
    static constexpr int kWrite = 2;
    /// Nobody else may even read there.
    static constexpr int kExclusive = 3;
    static constexpr int kSlotCount = 8;

    ZQDirectoryLocks() = default;
    ZQDirectoryLocks(const ZQDirectoryLocks&) = delete;
    ZQDirectoryLocks& operator=(const ZQDirectoryLocks&) = delete;

    /// The process's table, made on first use and kept until exit.
    static ZQDirectoryLocks& Instance();

    /// The strongest kind other threads hold at or inside `path`: 0 to 3.
    int LevelBelow(const ZQPath& path) const;
    /// 1 when another thread holds a lock at or above `path`, else 0.
    int LockedAbove(const ZQPath& path) const;
    /// The greater of LevelBelow and LockedAbove; 0 when only the calling
    /// thread holds locks there.
    int ConflictLevel(const ZQPath& path) const;

    /// Takes one lock of `kind` on `path` for the calling thread, in a slot
    /// of its own. Refused (false, nothing changed): kind not 1-3; a write
    /// or exclusive lock where ConflictLevel is above 0; a read lock where
    /// ConflictLevel is above 0 and any slot of the table holds a write or
    /// exclusive lock; all eight slots in use.
    bool Acquire(const ZQPath& path, int kind);
    /// Gives back one lock of `kind` that the calling thread holds on
    /// `path` (the first such slot). False when it holds none or kind is 0.
    bool Release(const ZQPath& path, int kind);
    /// All of `requests` or none: when one is refused, the locks granted by
    /// this call are given back and the table is as it was. False for an
    /// empty list. No other thread sees a part of the requests granted.
    bool AcquireAll(const ZQLockRequestList& requests);
    /// Drops every lock of the calling thread; true when it held any.
    bool ReleaseThread();

private:
    /// What a path stands for, worked out before the table is locked.
    struct Key {
        /// With a trailing backslash.
        std::string text;
        /// plat::GetIdentityChain; empty when the path does not resolve.
        std::vector<plat::FileIdentity> chain;
        /// The path itself exists, so chain[0] is the folder and not an ancestor.
        bool whole = false;
    };
    struct Slot {
        Key key;
        int counts[4] = {0, 0, 0, 0};
        std::thread::id owner;

        bool InUse() const { return counts[kRead] > 0 || counts[kWrite] > 0 || counts[kExclusive] > 0; }
        int Strength() const;
    };

    static Key KeyOf(const ZQPath& path);
    /// `lower` is the folder `upper` or lies inside it.
    static bool Holds(const Key& upper, const Key& lower);
    static bool SameFolder(const Key& a, const Key& b);

    int LevelBelowLocked(const Key& dir, std::thread::id self) const;
    int LockedAboveLocked(const Key& dir, std::thread::id self) const;
    bool Refused(const Key& dir, int kind, std::thread::id self) const;
    /// The granted slot's index, or -1.
    int AcquireLocked(const Key& key, int kind);

    mutable std::mutex m_lock;
    std::array<Slot, kSlotCount> m_slots;
};
