// The record of the renames this process made: a short ring of host paths.

#include "platform/OwnRenames.h"

#include "platform/VolumeApi.h"
#include "platform/detail/RenameRecord.h"

#include <deque>
#include <mutex>
#include <utility>

namespace plat {
namespace {

// Enough for what one command renames around a folder object that is
// left open: a folder object follows renames made while it was shown.
constexpr std::size_t kKept = 512;

struct Record {
    std::mutex lock;
    /// Renames numbered from `first` on, oldest first.
    std::deque<std::pair<std::string, std::string>> renames;
    std::uint64_t first = 0;
};

Record& TheRecord()
{
    static Record record;
    return record;
}

// "/d" ⇒ true for "/d" and "/d/a.lzh", false for "/dd/a.lzh".
bool IsOrInside(const std::string& path, const std::string& folder)
{
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::uint64_t GetOwnRenameMark()
{
    Record& record = TheRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    return record.first + record.renames.size();
}

std::string FollowOwnRenames(const std::string& path, std::uint64_t mark)
{
    std::string host = ToHost(path);
    if (host.empty())
        return {};
    {
        Record& record = TheRecord();
        std::lock_guard<std::mutex> hold(record.lock);
        if (mark < record.first)
            return {};
        for (std::size_t at = mark - record.first; at < record.renames.size(); ++at) {
            const auto& [from, to] = record.renames[at];
            if (IsOrInside(host, from))
                host = to + host.substr(from.size());
        }
    }
    return FromHost(host);
}

namespace detail {

void NoteOwnRename(const std::string& hostFrom, const std::string& hostTo)
{
    Record& record = TheRecord();
    std::lock_guard<std::mutex> hold(record.lock);
    record.renames.emplace_back(hostFrom, hostTo);
    if (record.renames.size() > kKept) {
        record.renames.pop_front();
        ++record.first;
    }
}

}  // namespace detail
}  // namespace plat
