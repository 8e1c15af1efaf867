#pragma once
// A directory lock held by another thread for the object's life, in the
// process's lock table: what a running command looks like to the code that
// asks how strongly a folder is locked.

#include "tests/support/ZQOwnerThread.h"
#include "workers/ZQDirectoryLocks.h"

class ZQForeignLock {
public:
    /// `kind` 0 holds nothing.
    ZQForeignLock(const ZQPath& path, int kind)
    {
        if (kind != ZQDirectoryLocks::kNone)
            m_owner.Do([&] { return ZQDirectoryLocks::Instance().Acquire(path, kind); });
    }
    ~ZQForeignLock()
    {
        m_owner.Do([] { return ZQDirectoryLocks::Instance().ReleaseThread(); });
    }
    ZQForeignLock(const ZQForeignLock&) = delete;
    ZQForeignLock& operator=(const ZQForeignLock&) = delete;

private:
    ZQOwnerThread m_owner;
};
