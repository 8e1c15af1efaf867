#pragma once
// An archive opened for reading at any offset.

#include <cstdint>
#include <cstdio>
#include <string>

namespace zqarc {

class InputFile {
public:
    /// `path` in program grammar.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    std::uint64_t Size() const { return m_size; }
    /// Reads up to `size` bytes at `offset`; answers how many were read.
    std::size_t Read(std::uint64_t offset, void* buffer, std::size_t size);
    /// Moves to `offset` for ReadOn.
    bool Seek(std::uint64_t offset);
    /// Reads the next bytes after the last read or seek.
    std::size_t ReadOn(void* buffer, std::size_t size);
    bool ReadExactly(std::uint64_t offset, std::string* bytes, std::size_t size);

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_size = 0;
};

}  // namespace zqarc
