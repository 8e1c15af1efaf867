#pragma once
// A new archive written beside the one it replaces: the bytes go to a new
// file in the folder of the archive (of a link's target: the link stays a
// link), created exclusively, which replaces the archive in one step when
// complete and then is what the old one was (mode, owner, group). Dropped
// before Commit, it leaves the archive as it was and removes itself.
//
// An archive the user could not rewrite as a file (read-only, or not
// writable for this user) is never replaced, and neither is one with more
// than one name: a new file would take over only the name it is given,
// and the other names would keep the old archive. Commit fails when
// another file has taken the archive's place since it was looked at.

#include "platform/FileRewrite.h"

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
    /// Whether an existing file is rewritten (false: a new one is made).
    bool Replaces() const { return m_target.exists; }
    /// Why there is no file to write into, or why Commit failed, for a
    /// report line after the archive's name ("読み取り専用の書庫は書き換えません").
    const std::string& Problem() const { return m_problem; }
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
    /// Whether the file may be replaced at all; sets the problem when not.
    bool MayReplace();

    plat::RewriteTarget m_target;
    std::string m_temp;
    std::string m_problem;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

}  // namespace zqarc
