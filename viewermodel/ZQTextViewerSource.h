#pragma once
// The bytes of the file that the text viewer shows, read with ordinary
// reads a step at a time into a window that slides along the file: only
// what the viewer has not laid out yet is held. Reading stops at the size
// the file had when it was opened (or rewound), so a file that grows while
// it is shown cannot keep the viewer busy; a file cut short meanwhile
// simply ends early.
//
// Beside the reads, the file is mapped where the system can (see View), so
// that the lines shown or searched are laid out again from where the
// file lies instead of from copies. Preparing still reads: copying from
// the system's cache in large steps costs less than the first touch of
// each small page of a view (on a virtual machine, 100 MB read in about
// 37 ms against about 65 ms touched through a view), and the view's pages
// are then touched only where lines are shown or searched.
//
// Owned by its model; one thread.

#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ZQTextViewerSource {
public:
    ZQTextViewerSource() = default;
    ~ZQTextViewerSource();
    ZQTextViewerSource(const ZQTextViewerSource&) = delete;
    ZQTextViewerSource& operator=(const ZQTextViewerSource&) = delete;

    /// Opens `path` (program grammar) for reading; false when it cannot be
    /// opened. The size is 0 then.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    /// Back to the start of the file, with its size taken again.
    void Rewind();

    /// The file's size when it was opened or rewound.
    std::uint64_t GetSize() const { return m_size; }

    /// The whole file, read-only, as the system maps it; empty when it
    /// cannot (the view limit reached, a file system that maps nothing).
    /// Stays until Rewind or Close. A file cut short meanwhile reads as
    /// zeros beyond its new end, never as a fault (plat::MapViewOfFile).
    std::string_view View() const { return {m_view, m_viewSize}; }
    /// `size` bytes of the file from `offset` (within the size): in the
    /// view, or where there is none read into `buffer`, without moving
    /// where ReadMore goes on. What the file no longer holds reads as zero
    /// bytes.
    std::string_view Bytes(std::uint64_t offset, std::size_t size, std::string& buffer) const;
    /// Where the file holds a byte of Available().
    std::uint64_t FileOffsetOf(const char* available) const
    {
        return m_read - m_filled + static_cast<std::uint64_t>(available - m_buffer.get());
    }

    /// The bytes read and not yet taken.
    std::string_view Available() const { return {m_buffer.get() + m_taken, m_filled - m_taken}; }
    /// Reads the next part of the file behind what is available; false
    /// when nothing more came (the end, or a read error).
    bool ReadMore();
    /// True once everything there is to read has been read.
    bool AtEnd() const { return m_end; }
    /// Drops `count` bytes from the front of what is available.
    void Take(std::size_t count);

private:
    void Restart();
    void Unmap();

    plat::HANDLE m_file = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_read = 0;
    const char* m_view = nullptr;
    std::size_t m_viewSize = 0;
    /// Bytes read; those before m_taken have been taken.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_filled = 0;
    std::size_t m_taken = 0;
    bool m_end = true;
};
