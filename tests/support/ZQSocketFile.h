#pragma once
// A socket file where a test wants one, as a program that listens on it
// leaves one behind.

#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

/// Binds a socket to `hostPath` and closes it, leaving the file; false when
/// the path is too long for a socket or the bind fails.
inline bool MakeSocketFile(const std::string& hostPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (hostPath.size() >= sizeof address.sun_path)
        return false;
    hostPath.copy(address.sun_path, hostPath.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
