/*
 * Reads a whole file into one heap buffer through the platform file API. Open drops any old view
 * first and keeps the new buffer and its length only when at least one byte was read, so a failed
 * Open leaves the object closed.
 */
#include "common/ZQMappedFile.h"

#include "platform/FileApi.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Each ReadFile asks for at most 1 GiB, so the count fits the DWORD it is passed as.
constexpr std::uint64_t kReadChunk = 1u << 30;

struct HandleCloser {
    void operator()(void* file) const { plat::CloseHandle(file); }
};

}  // namespace

const char* ZQMappedFile::Open(const std::string& path)
{
    Close();
    plat::HANDLE opened = plat::CreateFile(path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (opened == plat::INVALID_HANDLE_VALUE)
        return nullptr;
    // From here the handle is owned and closed on every return.
    std::unique_ptr<void, HandleCloser> file(opened);
    plat::LONGLONG size = 0;
    if (!plat::GetFileSizeEx(opened, &size) || size <= 0)
        return nullptr;
    const auto wanted = static_cast<std::uint64_t>(size);
    // With nothrow, a file too large for memory gives null instead of an exception.
    std::unique_ptr<char[]> data(new (std::nothrow) char[wanted]);
    if (!data)
        return nullptr;
    // Reads what the file holds now, up to its size at opening: a file cut
    // short meanwhile gives a shorter view, never a fault.
    std::uint64_t done = 0;
    while (done < wanted) {
        const auto toRead = static_cast<plat::DWORD>(std::min(wanted - done, kReadChunk));
        plat::DWORD read = 0;
        if (!plat::ReadFile(opened, data.get() + done, toRead, &read))
            return nullptr;
        // A read of 0 bytes means the file ended before the size taken at opening.
        if (read == 0)
            break;
        done += read;
    }
    if (done == 0)
        return nullptr;
    m_view = std::move(data);
    m_size = done;
    return m_view.get();
}

bool ZQMappedFile::Close()
{
    m_view.reset();
    m_size = 0;
    return true;
}
