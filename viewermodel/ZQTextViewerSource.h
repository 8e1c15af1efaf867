#pragma once
// The bytes of the file that the text viewer shows, read with ordinary
// reads a step at a time into a window that slides along the file: only
// what the viewer has not laid out yet is held. Reading stops at the size
// the file had when it was opened (or rewound), so a file that grows while
// it is shown cannot keep the viewer busy; a file cut short meanwhile
// simply ends early.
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

    plat::HANDLE m_file = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_read = 0;
    /// Bytes read; those before m_taken have been taken.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_filled = 0;
    std::size_t m_taken = 0;
    bool m_end = true;
};
