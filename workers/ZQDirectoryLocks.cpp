/*
 * Each call first resolves paths with KeyOf, outside the lock, then scans the slots under m_lock.
 * Holds and SameFolder compare identity chains when both paths resolve and fall back to
 * case-folded text. Queries and Refused combine two scans over other threads' slots, those at or
 * inside the folder and those at or above it. AcquireLocked fills the first free slot with a count
 * of one; Release decrements one count, while AcquireAll's rollback and ReleaseThread clear whole
 * slots.
 */
#include "workers/ZQDirectoryLocks.h"

#include "common/text/ZQCaseFold.h"
#include "workers/ZQLockRequestList.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// "C:\data" ⇒ "C:\data\"; the backslash keeps C:\data from being a leading
// part of C:\database.
std::string DirKey(const ZQPath& path)
{
    ZQPath dir(path);
    dir.Append({});
    return dir.GetText();
}

// `prefix` is a leading part of `text`, ASCII case ignored.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && ZQCaseFold::Equal(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

ZQDirectoryLocks::Key ZQDirectoryLocks::KeyOf(const ZQPath& path)
{
    Key key;
    key.text = DirKey(path);
    // A failed lookup empties the chain, so Holds and SameFolder compare the text.
    if (!plat::GetIdentityChain(path.GetText(), &key.chain, &key.whole))
        key.chain.clear();
    return key;
}

bool ZQDirectoryLocks::Holds(const Key& upper, const Key& lower)
{
    // Only when upper itself exists is chain[0] the folder; lower lies inside when that identity
    // appears anywhere in lower's chain.
    if (upper.whole && !upper.chain.empty() && !lower.chain.empty())
        return std::find(lower.chain.begin(), lower.chain.end(), upper.chain.front()) != lower.chain.end();
    return StartsWith(lower.text, upper.text);
}

bool ZQDirectoryLocks::SameFolder(const Key& a, const Key& b)
{
    // Both must exist for chain[0] to name the folders themselves.
    if (a.whole && b.whole && !a.chain.empty() && !b.chain.empty())
        return a.chain.front() == b.chain.front();
    return ZQCaseFold::Equal(a.text, b.text);
}

ZQDirectoryLocks& ZQDirectoryLocks::Instance()
{
    static ZQDirectoryLocks table;
    return table;
}

int ZQDirectoryLocks::Slot::Strength() const
{
    // Strongest first; once every count is back to 0 this gives kNone and the slot is free again.
    if (counts[kExclusive] > 0)
        return kExclusive;
    if (counts[kWrite] > 0)
        return kWrite;
    return counts[kRead] > 0 ? kRead : kNone;
}

// The path is resolved before the table is locked: no file-system call
// ever runs under the table's lock.

int ZQDirectoryLocks::LevelBelow(const ZQPath& path) const
{
    const Key dir = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    return LevelBelowLocked(dir, std::this_thread::get_id());
}

int ZQDirectoryLocks::LockedAbove(const ZQPath& path) const
{
    const Key dir = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    return LockedAboveLocked(dir, std::this_thread::get_id());
}

int ZQDirectoryLocks::ConflictLevel(const ZQPath& path) const
{
    const Key dir = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    return std::max(LevelBelowLocked(dir, self), LockedAboveLocked(dir, self));
}

int ZQDirectoryLocks::LevelBelowLocked(const Key& dir, std::thread::id self) const
{
    int level = kNone;
    for (const Slot& slot : m_slots) {
        // Own slots are skipped; the result is the strongest kind at or inside dir.
        if (slot.InUse() && slot.owner != self && Holds(dir, slot.key))
            level = std::max(level, slot.Strength());
    }
    return level;
}

int ZQDirectoryLocks::LockedAboveLocked(const Key& dir, std::thread::id self) const
{
    for (const Slot& slot : m_slots) {
        // Any kind at or above dir counts, so the answer is only 0 or 1.
        if (slot.InUse() && slot.owner != self && Holds(slot.key, dir))
            return 1;
    }
    return 0;
}

bool ZQDirectoryLocks::Refused(const Key& dir, int kind, std::thread::id self) const
{
    const int level = std::max(LevelBelowLocked(dir, self), LockedAboveLocked(dir, self));
    if (level == kNone)
        return false;
    if (kind != kRead)
        return true;
    // A reader keeps clear of every writer in the table, wherever it works.
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) {
        // This scan counts slots regardless of owner, including the caller's own.
        return slot.counts[kWrite] > 0 || slot.counts[kExclusive] > 0;
    });
}

int ZQDirectoryLocks::AcquireLocked(const Key& dir, int kind)
{
    // Checked here as well because AcquireAll passes kinds straight from the request list.
    if (kind < kRead || kind > kExclusive)
        return -1;
    const std::thread::id self = std::this_thread::get_id();
    if (Refused(dir, kind, self))
        return -1;
    for (int index = 0; index < kSlotCount; ++index) {
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        if (slot.InUse())
            continue;
        // A freed slot may still hold an old key and owner; it is reset before reuse.
        slot = Slot{};
        slot.key = dir;
        slot.counts[kind] = 1;
        slot.owner = self;
        return index;
    }
    // All eight slots are in use.
    return -1;
}

bool ZQDirectoryLocks::Acquire(const ZQPath& path, int kind)
{
    if (kind < kRead || kind > kExclusive)
        return false;
    const Key dir = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    return AcquireLocked(dir, kind) >= 0;
}

bool ZQDirectoryLocks::Release(const ZQPath& path, int kind)
{
    if (kind < kRead || kind > kExclusive)
        return false;
    const Key dir = KeyOf(path);
    std::lock_guard<std::mutex> hold(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    // A thread may hold several slots on one path (a copy within one
    // folder reads and writes it): the lock given back is one of this kind.
    for (Slot& slot : m_slots) {
        // Matching by folder identity lets another spelling of the same folder release it; the
        // slot frees itself when its counts reach 0.
        if (slot.owner == self && slot.counts[kind] > 0 && SameFolder(slot.key, dir)) {
            --slot.counts[kind];
            return true;
        }
    }
    return false;
}

bool ZQDirectoryLocks::AcquireAll(const ZQLockRequestList& requests)
{
    if (requests.GetCount() == 0)
        return false;
    std::vector<Key> keys;
    // Every key is resolved before locking, keeping file-system calls out of the lock.
    for (int index = 0; index < requests.GetCount(); ++index)
        keys.push_back(KeyOf(requests.At(index).path));
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<int> granted;
    // Slots granted earlier in this call belong to the caller, so the conflict scans skip them;
    // the one exception is a read request, where the writer scan counts them.
    for (int index = 0; index < requests.GetCount(); ++index) {
        const int slot = AcquireLocked(keys[static_cast<std::size_t>(index)], requests.At(index).kind);
        if (slot >= 0) {
            granted.push_back(slot);
            continue;
        }
        // Give back exactly what this call took: releasing by path could
        // drop a lock the thread held on the same directory before.
        for (const int taken : granted)
            m_slots[static_cast<std::size_t>(taken)] = Slot{};
        return false;
    }
    return true;
}

bool ZQDirectoryLocks::ReleaseThread()
{
    std::lock_guard<std::mutex> hold(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    bool released = false;
    for (Slot& slot : m_slots) {
        // The slot is cleared whatever its counts, so every lock this thread took goes at once.
        if (slot.InUse() && slot.owner == self) {
            slot = Slot{};
            released = true;
        }
    }
    return released;
}
