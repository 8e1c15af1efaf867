/*
 * Opens an archive by its host path for reading with stdio, keeping it only when it is a regular
 * file. The size taken at open bounds every seek. Read seeks and then reads, while ReadOn goes on
 * from wherever the last read or seek left off.
 */
#include "archivers/core/InputFile.h"

#include "platform/VolumeApi.h"

#include <sys/stat.h>

namespace zqarc {

InputFile::InputFile(const std::string& path)
{
    const std::string host = plat::ToHost(path);
    if (host.empty())
        return;
    // The "e" mode flag asks the C library for a close-on-exec descriptor.
    m_file = std::fopen(host.c_str(), "rbe");
    struct stat st {};
    if (m_file != nullptr && (::fstat(::fileno(m_file), &st) != 0 || !S_ISREG(st.st_mode))) {
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    m_size = m_file == nullptr ? 0 : static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

std::size_t InputFile::Read(std::uint64_t offset, void* buffer, std::size_t size)
{
    if (!Seek(offset))
        return 0;
    return std::fread(buffer, 1, size, m_file);
}

bool InputFile::Seek(std::uint64_t offset)
{
    // An offset equal to the size is accepted; a read there answers 0.
    return m_file != nullptr && offset <= m_size && ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::size_t InputFile::ReadOn(void* buffer, std::size_t size)
{
    return m_file == nullptr ? 0 : std::fread(buffer, 1, size, m_file);
}

bool InputFile::ReadExactly(std::uint64_t offset, std::string* bytes, std::size_t size)
{
    bytes->resize(size);
    // A zero size succeeds without touching the file, even when it is not open.
    return size == 0 || Read(offset, bytes->data(), size) == size;
}

}  // namespace zqarc
