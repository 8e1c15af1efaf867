#include "platform/EntryLookupApi.h"

#include "platform/FileApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/KnownStores.h"
#include "platform/detail/NameMap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace plat {
namespace {

using Answers = std::vector<std::optional<WIN32_FILE_ATTRIBUTE_DATA>>;

// As a listing of a large folder shares its entries.
constexpr std::size_t kParallelEntries = 2048;
constexpr unsigned kParallelThreads = 4;

/// A folder of the paths looked up, opened once for all its entries.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& folder)
    {
        if (!detail::ResolvePath("GetFileAttributesEx", folder, &m_host))
            return;
        // O_PATH: passing through is all a lookup needs, not listing.
        m_fd = detail::RetryEintr(
            [&] { return ::open(m_host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
        if (m_fd >= 0)
            m_known = detail::KnownStores::Of(m_fd);
        if (m_host.empty() || m_host.back() != '/')
            m_host += '/';
    }
    ~OpenFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    std::optional<WIN32_FILE_ATTRIBUTE_DATA> LookUp(const std::string& name) const
    {
        if (m_fd < 0)
            return std::nullopt;
        std::string hostName;
        detail::AppendNameToHost(hostName, name);
        detail::EntryInfo info;
        if (detail::ReadEntryInfo(m_fd, hostName.c_str(), m_host, &info, {m_known.get(), nullptr}) != 0)
            return std::nullopt;
        WIN32_FILE_ATTRIBUTE_DATA data;
        data.dwFileAttributes = info.attributes;
        data.ftCreationTime = info.creation;
        data.ftLastAccessTime = info.access;
        data.ftLastWriteTime = info.write;
        data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.size);
        return data;
    }

private:
    std::string m_host;
    int m_fd = -1;
    std::shared_ptr<const detail::KnownStores> m_known;
};

// "C:\a\b.txt" ⇒ ("C:\a", "b.txt"); "C:\b.txt" ⇒ ("C:\", "b.txt"). False
// for a path whose last part is no plain name: a root, ".", "..".
bool SplitFolderAndName(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos || separator == 0 || separator + 1 == path.size())
        return false;
    name = path.substr(separator + 1);
    if (name == "." || name == "..")
        return false;
    folder = path.substr(0, separator);
    // "C:" alone would be the drive's current folder, not its root.
    if (folder.size() == 2 && folder[1] == ':')
        folder += path[separator];
    return true;
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> LookUpAlone(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesEx(path, &data))
        return data;
    return std::nullopt;
}

// Answers the paths from `begin` to `end`, each folder opened once. Out
// of memory, the paths not answered yet are answered with nothing.
void LookUpSlice(const std::vector<std::string>& paths, std::size_t begin, std::size_t end, Answers& answers) noexcept
{
    try {
        std::unordered_map<std::string, std::unique_ptr<OpenFolder>> folders;
        std::string folder;
        std::string name;
        for (std::size_t index = begin; index < end; ++index) {
            // A fault a test injects names a whole path: such a run goes one by one.
            if (detail::AnyFaults() || !SplitFolderAndName(paths[index], folder, name)) {
                answers[index] = LookUpAlone(paths[index]);
                continue;
            }
            std::unique_ptr<OpenFolder>& open = folders[folder];
            if (!open)
                open = std::make_unique<OpenFolder>(folder);
            answers[index] = open->LookUp(name);
        }
    } catch (...) {
    }
}

}  // namespace

Answers GetFileAttributesOfEach(const std::vector<std::string>& paths)
{
    Answers answers(paths.size());
    const unsigned wanted = paths.size() < kParallelEntries
                                ? 1u
                                : std::min(kParallelThreads, std::max(1u, std::thread::hardware_concurrency()));
    // Neighbouring paths mostly share a folder: each thread takes a run of them.
    const std::size_t slice = (paths.size() + wanted - 1) / wanted;
    std::vector<std::thread> helpers;
    for (unsigned helper = 1; helper < wanted; ++helper) {
        const std::size_t begin = std::min(paths.size(), slice * helper);
        const std::size_t end = std::min(paths.size(), begin + slice);
        try {
            helpers.emplace_back([&paths, &answers, begin, end] { LookUpSlice(paths, begin, end, answers); });
        } catch (const std::system_error&) {
            // No thread to be had: this one answers that slice too.
            LookUpSlice(paths, begin, end, answers);
        }
    }
    LookUpSlice(paths, 0, std::min(slice, paths.size()), answers);
    for (std::thread& helper : helpers)
        helper.join();
    return answers;
}

}  // namespace plat
