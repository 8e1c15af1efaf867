#pragma once
// Member paths longer than an archiver library's find record holds (512
// bytes), and the files they land as: a whole host path of 5,000 bytes is
// longer than the system takes in one piece, so such files are reached and
// removed level by level.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zqarctest {

// Levels of `levels` names of `each` copies of `unit`, then "end.txt".
inline std::string DeepPath(int levels, int each, const std::string& unit)
{
    std::string path;
    for (int level = 0; level < levels; ++level) {
        for (int i = 0; i < each; ++i)
            path += unit;
        path += "/";
    }
    return path + "end.txt";
}

/// 562 bytes: two levels of 80 Japanese characters (240 bytes each) and a
/// name of 80 bytes.
inline const std::string kPath562 = DeepPath(2, 80, "長").substr(0, 482) + std::string(76, 'n') + ".txt";
/// 5,000 bytes: twenty levels of 240 bytes and a name of 180.
inline const std::string kPath5000 = DeepPath(20, 240, "d").substr(0, 4820) + std::string(176, 'f') + ".txt";

/// The contents of the file `relative` ('/' between levels) below the host
/// folder `root`, reached level by level; "<missing>" when it cannot be read.
inline std::string ReadDeep(const std::string& root, const std::string& relative)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t start = 0;
    for (std::size_t slash; fd >= 0 && (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const int child = ::openat(fd, relative.substr(start, slash - start).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = child;
    }
    const int file = fd < 0 ? -1 : ::openat(fd, relative.substr(start).c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd >= 0)
        ::close(fd);
    if (file < 0)
        return "<missing>";
    std::string contents;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;)
        contents.append(buffer, static_cast<std::size_t>(got));
    ::close(file);
    return contents;
}

/// Removes everything in the host folder `root`, however deep: a temporary
/// tree's own clean-up goes only as deep as one path reaches.
inline bool EmptyDeep(const std::string& root)
{
    return std::system(("rm -rf '" + root + "'/*").c_str()) == 0;
}

}  // namespace zqarctest
