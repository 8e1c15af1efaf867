#pragma once
// Mounts something for one test and unmounts it after: a small tmpfs (a
// volume of its own) or a bind mount of another folder, read-only when
// asked. Only root may mount: a test that mounts belongs to a fixture named
// "...MountTest", which the suite runs in its part run as root; where
// mounting is refused, Mounted() is false and the test skips with a
// message. Declare it after the temporary tree it mounts into, so that it
// is gone before the tree is deleted.

#include <string>

class ZQScopedMount {
public:
    enum class Kind { kTmpfs, kBind, kReadOnlyBind };

    /// kTmpfs mounts a tmpfs on `where` with `source` as its options
    /// (default "size=4m"); the binds mount the folder `source` there.
    ZQScopedMount(Kind kind, const std::string& where, const std::string& source = {});
    ~ZQScopedMount();
    ZQScopedMount(const ZQScopedMount&) = delete;
    ZQScopedMount& operator=(const ZQScopedMount&) = delete;

    bool Mounted() const { return m_mounted; }
    /// Why mounting failed, for the skip message.
    const std::string& Error() const { return m_error; }

private:
    std::string m_where;
    bool m_mounted = false;
    std::string m_error;
};
