/*
 * Reads an opened file in chunks of up to kReadChunk bytes into a buffer. A consumer marks bytes
 * as used with Take, and ReadMore drops the used prefix and appends the next chunk after the rest.
 * The file size is taken when the file is opened or rewound, and reading stops there even if the
 * file grows. Close resets everything, including m_end, so ReadMore on a closed source returns
 * false.
 */
#include "ui/viewer/ZQTextViewerSource.h"

#include "platform/FileApi.h"

#include <algorithm>

namespace {

// 1 << 20 is 1048576 bytes per read.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

}  // namespace

ZQTextViewerSource::~ZQTextViewerSource()
{
    Close();
}

bool ZQTextViewerSource::Open(const std::string& path)
{
    Close();
    const plat::HANDLE file = plat::CreateFile(path, plat::GENERIC_READ, plat::OPEN_EXISTING);
    if (file == plat::INVALID_HANDLE_VALUE)
        return false;
    m_file = file;
    Restart();
    return true;
}

void ZQTextViewerSource::Close()
{
    if (IsOpen())
        plat::CloseHandle(m_file);
    // A null m_file is the closed state that IsOpen tests.
    m_file = nullptr;
    m_size = 0;
    m_read = 0;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_taken = 0;
    m_end = true;
}

bool ZQTextViewerSource::IsOpen() const
{
    return m_file != nullptr;
}

void ZQTextViewerSource::Rewind()
{
    if (IsOpen() && plat::SetFilePointerEx(m_file, 0, nullptr, plat::FILE_BEGIN))
        Restart();
}

void ZQTextViewerSource::Restart()
{
    plat::LONGLONG size = 0;
    // A size that cannot be read, or is not positive, counts as 0. Such a file is at its end at
    // once.
    m_size = plat::GetFileSizeEx(m_file, &size) && size > 0 ? static_cast<std::uint64_t>(size) : 0;
    m_read = 0;
    m_buffer.clear();
    m_taken = 0;
    m_end = m_size == 0;
}

bool ZQTextViewerSource::ReadMore()
{
    if (m_end)
        return false;
    // Drops the bytes already taken and keeps the untaken tail at the front. A partial line, for
    // example, stays ahead of the new chunk.
    m_buffer.erase(0, m_taken);
    m_taken = 0;
    // Never asks for more than is left. Example: with 2.5 MiB of size and 2 MiB read, 0.5 MiB is
    // wanted.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, m_size - m_read));
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + wanted);
    plat::DWORD got = 0;
    const bool read = plat::ReadFile(m_file, m_buffer.data() + kept, static_cast<plat::DWORD>(wanted), &got);
    m_buffer.resize(kept + got);
    m_read += got;
    // A failed read, a read of 0 bytes, or reaching the size taken at open all end the reading.
    m_end = !read || got == 0 || m_read >= m_size;
    return got != 0;
}

void ZQTextViewerSource::Take(std::size_t count)
{
    // Take is clamped to the buffer, so taking more than is held only takes it all.
    m_taken = std::min(m_taken + count, m_buffer.size());
}
