#pragma once
// A read-only view of a whole file for the text viewer. The file is read
// into memory when opened rather than mapped, so a file that another
// program shortens or rewrites meanwhile cannot pull pages from under the
// reader: the view keeps what was read.

#include <cstdint>
#include <memory>
#include <string>

class ZQMappedFile {
public:
    ZQMappedFile() = default;
    ZQMappedFile(const ZQMappedFile&) = delete;
    ZQMappedFile& operator=(const ZQMappedFile&) = delete;

    /// Reads the file (closing a view held before) and returns the view;
    /// null when the file cannot be read or is empty.
    const char* Open(const std::string& path);
    /// Drops the view; true also when there was none.
    bool Close();

    const char* GetView() const { return m_view.get(); }
    /// The bytes in the view; 0 when closed.
    std::uint64_t GetSize() const { return m_size; }

private:
    std::unique_ptr<char[]> m_view;
    std::uint64_t m_size = 0;
};
