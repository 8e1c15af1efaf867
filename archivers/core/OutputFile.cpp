/*
 * Replaces a file by a new one. The constructor checks the target and creates the temporary file,
 * then Write, Seek and Truncate fill it and Commit puts it in place. The destructor closes it and
 * deletes the temporary file unless Commit succeeded, and m_problem holds the reason whenever a
 * step leaves nothing usable.
 */
#include "archivers/core/OutputFile.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"

#include <unistd.h>

namespace zqarc {

OutputFile::OutputFile(const std::string& target, bool open)
{
    // Set first so that every early return below leaves a reason; only the paths that leave a
    // usable file clear it.
    m_problem = "書庫を作成できません";
    const bool inspected = plat::InspectRewrite(target, &m_target) != plat::FALSE;
    // A refused target returns with m_temp empty, so Commit fails and the destructor deletes
    // nothing.
    if (inspected && !MayReplace())
        return;
    if (!inspected || !plat::CreateRewriteFile(m_target, &m_temp)) {
        m_problem += ": " + plat::FormatMessage(plat::GetLastError());
        m_temp.clear();
        return;
    }
    if (!open) {
        m_problem.clear();
        return;
    }
    const std::string host = plat::ToHost(m_temp);
    // The 'e' in the mode is the glibc close-on-exec flag. If fopen fails, m_temp stays set, so
    // the destructor still removes the empty file.
    m_file = host.empty() ? nullptr : std::fopen(host.c_str(), "w+be");
    if (m_file != nullptr)
        m_problem.clear();
}

OutputFile::~OutputFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    if (!m_committed && !m_temp.empty())
        plat::DeleteFile(m_temp);
}

bool OutputFile::MayReplace()
{
    if (!m_target.exists)
        return true;
    if (m_target.readOnly)
        m_problem = "読み取り専用の書庫は書き換えません";
    else if (!m_target.writable)
        m_problem = "書庫に書き込む権限がありません";
    else if (m_target.links > 1)
        m_problem = "ほかの名前（ハードリンク）も付いている書庫は書き換えません";
    else
        return true;
    return false;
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
    // Flushing first puts buffered bytes into the file, so the cut falls at the position the
    // caller sees.
    return m_file != nullptr && std::fflush(m_file) == 0 &&
           ::ftruncate(::fileno(m_file), static_cast<off_t>(Position())) == 0;
}

bool OutputFile::Commit()
{
    m_problem = "書庫を書き込めません";
    if (m_temp.empty())
        return false;
    if (m_file != nullptr) {
        const bool flushed = std::fflush(m_file) == 0;
        const bool closed = std::fclose(m_file) == 0;
        // Set to null before any return, so the destructor never closes it twice; after a failed
        // close m_temp is still deleted.
        m_file = nullptr;
        if (!flushed || !closed)
            return false;
    }
    m_committed = plat::CommitRewrite(m_target, m_temp) != 0;
    if (m_committed)
        m_problem.clear();
    else if (plat::GetLastError() == plat::ERROR_SHARING_VIOLATION)
        m_problem = "書き込む間にほかのプログラムが書庫を置き換えたため書き込みません";
    else
        m_problem += ": " + plat::FormatMessage(plat::GetLastError());
    return m_committed;
}

}  // namespace zqarc
