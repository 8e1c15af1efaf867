#pragma once
// A small file system of its own (tmpfs) mounted on a folder while the
// object lives: a real disk full, a real mount point. Mounting needs the
// right to mount; where it is missing Mounted() answers false and the
// test skips what needs it.

#include <string>
#include <sys/mount.h>

class ZQSmallVolume {
public:
    explicit ZQSmallVolume(const std::string& hostFolder)
        : m_folder(hostFolder), m_mounted(::mount("tmpfs", hostFolder.c_str(), "tmpfs", 0, "size=1m") == 0)
    {
    }
    ~ZQSmallVolume()
    {
        if (m_mounted)
            ::umount(m_folder.c_str());
    }
    ZQSmallVolume(const ZQSmallVolume&) = delete;
    ZQSmallVolume& operator=(const ZQSmallVolume&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted;
};
