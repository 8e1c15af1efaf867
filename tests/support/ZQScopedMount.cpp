/*
 * Mounts in the constructor, recording success in m_mounted or a reason in m_error, and in the
 * destructor detaches only what it mounted.
 */
#include "tests/support/ZQScopedMount.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ZQScopedMount::ZQScopedMount(Kind kind, const std::string& where, const std::string& source) : m_where(where)
{
    int result = 0;
    if (kind == Kind::kTmpfs)
        result = ::mount("tmpfs", where.c_str(), "tmpfs", 0, source.empty() ? "size=4m" : source.c_str());
    else
        result = ::mount(source.c_str(), where.c_str(), nullptr, MS_BIND, nullptr);
    // A bind cannot be made read-only in the same call, so a second remount adds MS_RDONLY; if
    // that fails, the bind is detached and the object reports not mounted.
    if (result == 0 && kind == Kind::kReadOnlyBind &&
        ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        m_error = std::strerror(errno);
        ::umount2(where.c_str(), MNT_DETACH);
        return;
    }
    m_mounted = result == 0;
    if (!m_mounted)
        m_error = "mounting on " + where + " is refused: " + std::strerror(errno);
}

ZQScopedMount::~ZQScopedMount()
{
    if (m_mounted)
        ::umount2(m_where.c_str(), MNT_DETACH);
}
