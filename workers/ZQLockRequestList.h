#pragma once
// The directory locks one command thread asks for at once: an ordered list
// of (path, kind) pairs handed to ZQDirectoryLocks::AcquireAll. A plain
// value; copy it freely.

#include "common/ZQPath.h"

#include <vector>

class ZQLockRequestList {
public:
    struct Request {
        ZQPath path;
        /// ZQDirectoryLocks::kRead, kWrite or kExclusive.
        int kind = 0;
    };

    void Clear() { m_requests.clear(); }
    void Add(const ZQPath& path, int kind) { m_requests.push_back({path, kind}); }
    int GetCount() const { return static_cast<int>(m_requests.size()); }
    /// 0 <= index < GetCount().
    const Request& At(int index) const { return m_requests.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Request> m_requests;
};
