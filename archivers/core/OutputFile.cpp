#include "archivers/core/OutputFile.h"

#include "platform/FileApi.h"
#include "platform/FileReplace.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

#include <unistd.h>

namespace zqarc {
namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    return slash == 0 || (slash == 2 && path[1] == ':') ? path.substr(0, slash + 1) : path.substr(0, slash);
}

}  // namespace

OutputFile::OutputFile(const std::string& target, bool open) : m_target(target)
{
    m_temp = plat::GetTempFileName(FolderOf(target), "zqa");
    if (m_temp.empty() || !open)
        return;
    const std::string host = plat::ToHost(m_temp);
    m_file = host.empty() ? nullptr : std::fopen(host.c_str(), "w+be");
}

OutputFile::~OutputFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    if (!m_committed && !m_temp.empty())
        plat::DeleteFile(m_temp);
}

bool OutputFile::Write(const void* data, std::size_t size)
{
    return m_file != nullptr && (size == 0 || std::fwrite(data, 1, size, m_file) == size);
}

std::uint64_t OutputFile::Position()
{
    const off_t position = m_file == nullptr ? -1 : ::ftello(m_file);
    return position < 0 ? 0 : static_cast<std::uint64_t>(position);
}

bool OutputFile::Seek(std::uint64_t offset)
{
    return m_file != nullptr && ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool OutputFile::Truncate()
{
    return m_file != nullptr && std::fflush(m_file) == 0 &&
           ::ftruncate(::fileno(m_file), static_cast<off_t>(Position())) == 0;
}

bool OutputFile::Commit()
{
    if (m_temp.empty())
        return false;
    if (m_file != nullptr) {
        const bool flushed = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!flushed || !closed)
            return false;
    }
    m_committed = plat::MoveFileEx(m_temp, m_target, plat::MOVEFILE_REPLACE_EXISTING) != 0;
    return m_committed;
}

}  // namespace zqarc
