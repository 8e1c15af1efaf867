/*
 * Keeps an open file handle, a whole-file view where the system grants one, and a sliding read
 * buffer in step. Open and Rewind both go through Restart, which measures the file again, remaps
 * it and empties the buffer; Close and the destructor undo all of it. ReadMore moves the untaken
 * tail to the buffer's front and appends the next chunk, and Take moves past consumed bytes. Bytes
 * reads at any offset, from the view or by seeking, and then seeks back to m_read.
 */
#include "viewermodel/ZQTextViewerSource.h"

#include "platform/FileApi.h"
#include "platform/MemoryApi.h"

#include <algorithm>
#include <cstring>

namespace {

// Small enough that what was read is still in the processor's cache when
// it is laid out.
constexpr std::size_t kReadChunk = std::size_t{256} << 10;

}  // namespace

ZQTextViewerSource::~ZQTextViewerSource()
{
    Close();
}

bool ZQTextViewerSource::Open(const std::string& path)
{
    // Closing first means reopening releases the previous handle and view; a failed open leaves
    // the source closed with size 0.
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
    Unmap();
    if (IsOpen())
        plat::CloseHandle(m_file);
    m_file = nullptr;
    m_size = 0;
    m_read = 0;
    m_buffer.reset();
    m_capacity = 0;
    m_filled = 0;
    m_taken = 0;
    // m_end is true while closed, so ReadMore returns false without touching a null handle.
    m_end = true;
}

bool ZQTextViewerSource::IsOpen() const
{
    return m_file != nullptr;
}

void ZQTextViewerSource::Rewind()
{
    // Restart runs only when the seek to the start succeeded; otherwise the old size, view and
    // buffer stay.
    if (IsOpen() && plat::SetFilePointerEx(m_file, 0, nullptr, plat::FILE_BEGIN))
        Restart();
}

void ZQTextViewerSource::Restart()
{
    Unmap();
    plat::LONGLONG size = 0;
    // A failed size query and a non-positive size both give 0, which marks the source at its end
    // at once.
    m_size = plat::GetFileSizeEx(m_file, &size) && size > 0 ? static_cast<std::uint64_t>(size) : 0;
    m_read = 0;
    m_filled = 0;
    m_taken = 0;
    m_end = m_size == 0;
    // A size beyond the address space is not mapped, so m_view stays null and View is empty.
    if (m_size > 0 && m_size <= SIZE_MAX)
        m_view = static_cast<const char*>(plat::MapViewOfFile(m_file, m_size));
    // The length follows the size only when mapping worked, so View never pairs a null pointer
    // with a length.
    m_viewSize = m_view != nullptr ? static_cast<std::size_t>(m_size) : 0;
}

void ZQTextViewerSource::Unmap()
{
    if (m_view != nullptr)
        plat::UnmapViewOfFile(m_view);
    m_view = nullptr;
    m_viewSize = 0;
}

bool ZQTextViewerSource::ReadMore()
{
    if (m_end)
        return false;
    const std::size_t kept = m_filled - m_taken;
    // At most one chunk, and never past the size measured at Restart: with 100 bytes left, wanted
    // is 100.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, m_size - m_read));
    if (kept + wanted > m_capacity) {
        // Grows only for a line longer than a read; it is filled before it is read.
        auto bigger = std::make_unique_for_overwrite<char[]>(kept + wanted);
        if (kept > 0)
            std::memcpy(bigger.get(), m_buffer.get() + m_taken, kept);
        m_buffer = std::move(bigger);
        m_capacity = kept + wanted;
    } else if (kept > 0) {
        // The untaken tail, such as a partial line, slides to the front so the new chunk lands
        // right behind it.
        std::memmove(m_buffer.get(), m_buffer.get() + m_taken, kept);
    }
    m_taken = 0;
    m_filled = kept;
    plat::DWORD got = 0;
    const bool read = plat::ReadFile(m_file, m_buffer.get() + kept, static_cast<plat::DWORD>(wanted), &got);
    m_filled += got;
    m_read += got;
    // Ends on a read error, on an empty read from a file cut short, or once the measured size is
    // read; growth beyond it is ignored.
    m_end = !read || got == 0 || m_read >= m_size;
    return got != 0;
}

std::string_view ZQTextViewerSource::Bytes(std::uint64_t offset, std::size_t size, std::string& buffer) const
{
    // Offset 90 and size 50 on a 100-byte file give 10 bytes; offset 200 gives none.
    offset = std::min(offset, m_size);
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_size - offset));
    if (m_view != nullptr)
        return std::string_view(m_view, m_viewSize).substr(static_cast<std::size_t>(offset), size);
    // Zero-filled first, so bytes that a short read leaves out read as zeros.
    buffer.assign(size, '\0');
    if (plat::SetFilePointerEx(m_file, static_cast<plat::LONGLONG>(offset), nullptr, plat::FILE_BEGIN)) {
        for (std::size_t got = 0; got < size;) {
            plat::DWORD read = 0;
            if (!plat::ReadFile(m_file, buffer.data() + got, static_cast<plat::DWORD>(size - got), &read) || read == 0)
                break;
            got += read;
        }
    }
    // Runs even after a failed read, so the next ReadMore goes on from m_read.
    plat::SetFilePointerEx(m_file, static_cast<plat::LONGLONG>(m_read), nullptr, plat::FILE_BEGIN);
    return buffer;
}

void ZQTextViewerSource::Take(std::size_t count)
{
    // Taking more than is available stops at m_filled, leaving Available empty.
    m_taken = std::min(m_taken + count, m_filled);
}
