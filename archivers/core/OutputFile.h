#pragma once
// A new archive written beside the one it replaces: the bytes go to a new
// file in the same folder, created exclusively, which replaces the target
// in one step when complete. Dropped before Commit, it leaves the target
// as it was and removes itself.

#include <cstdint>
#include <cstdio>
#include <string>

namespace zqarc {

class OutputFile {
public:
    /// `target` in program grammar. With `open` false the temporary file is
    /// made but not opened here: a writer that opens it itself by
    /// TempPath() fills it.
    explicit OutputFile(const std::string& target, bool open = true);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    /// The temporary file, for writers that open it themselves (program path).
    const std::string& TempPath() const { return m_temp; }

    bool Write(const void* data, std::size_t size);
    std::uint64_t Position();
    bool Seek(std::uint64_t offset);
    /// Ends the file at the current position.
    bool Truncate();
    /// Closes the file and puts it in place of the target.
    bool Commit();

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

}  // namespace zqarc
