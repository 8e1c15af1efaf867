#pragma once
// Member paths longer than an archiver library's find record holds (512
// bytes), and the files they land as: a whole host path of 5,000 bytes is
// longer than the system takes in one piece, so such files are reached and
// removed level by level.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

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

/// The folder holding `relative` ('/' between levels) below the host
/// folder `root`, opened level by level (-1 when it cannot be), and in
/// `leaf` the last level.
inline int OpenDeepFolder(const std::string& root, const std::string& relative, std::string* leaf)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t start = 0;
    for (std::size_t slash; fd >= 0 && (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const int child = ::openat(fd, relative.substr(start, slash - start).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = child;
    }
    *leaf = relative.substr(start);
    return fd;
}

/// Whether anything is at `relative` below the host folder `root`.
inline bool ExistsDeep(const std::string& root, const std::string& relative)
{
    std::string leaf;
    const int fd = OpenDeepFolder(root, relative, &leaf);
    struct stat st {};
    const bool exists = fd >= 0 && ::fstatat(fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (fd >= 0)
        ::close(fd);
    return exists;
}

/// The contents of the file `relative` ('/' between levels) below the host
/// folder `root`, reached level by level; "<missing>" when it cannot be read.
inline std::string ReadDeep(const std::string& root, const std::string& relative)
{
    std::string leaf;
    const int fd = OpenDeepFolder(root, relative, &leaf);
    const int file = fd < 0 ? -1 : ::openat(fd, leaf.c_str(), O_RDONLY | O_NOFOLLOW);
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

/// A tree deeper than a path the system takes in one piece: `levels`
/// folders named `name`, each in the one before, below the host folder
/// `root`, with a file at the 10th and 200th level and "end.txt" in the
/// deepest, made level by level; with `pipe`, also a named pipe "pipe" in
/// the deepest, which is no entry an archive takes. Answers every entry
/// made but the pipe, outermost first, as an archive lists it: '/' between
/// levels, a folder ending in '/', and a file holding its own path.
inline std::vector<std::string> MakeDeepTree(const std::string& root, int levels, const std::string& name,
                                             bool pipe = false)
{
    std::vector<std::string> entries;
    std::string path;
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    const auto addFile = [&](const std::string& file) {
        entries.push_back(path + file);
        const int out = ::openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            const ssize_t written = ::write(out, entries.back().data(), entries.back().size());
            static_cast<void>(written);
            ::close(out);
        }
    };
    for (int level = 1; fd >= 0 && level <= levels; ++level) {
        ::mkdirat(fd, name.c_str(), 0755);
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
        path += name + "/";
        entries.push_back(path);
        if (level == 10 || level == 200)
            addFile("level" + std::to_string(level) + ".txt");
    }
    if (fd >= 0) {
        addFile("end.txt");
        if (pipe)
            ::mkfifoat(fd, "pipe", 0644);
        ::close(fd);
    }
    return entries;
}

/// The lines of `text`, each without its line end `end`: looking a line of
/// 60,000 bytes up in a text of many such lines takes no time this way.
inline std::set<std::string> LinesOf(const std::string& text, const std::string& end)
{
    std::set<std::string> lines;
    for (std::size_t start = 0, at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.insert(text.substr(start, at - start));
    return lines;
}

/// Removes everything in the host folder `root`, however deep: a temporary
/// tree's own clean-up goes only as deep as one path reaches.
inline bool EmptyDeep(const std::string& root)
{
    return std::system(("rm -rf '" + root + "'/*").c_str()) == 0;
}

}  // namespace zqarctest
