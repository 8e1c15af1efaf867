#pragma once
// One command of a library: where its output goes, and how it reaches the
// program (progress, member and rename callbacks).

#include "archivers/ArchiverApi.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zqarc {

/// What the program installed on the library before the command.
struct HostCallbacks {
    ArchiverWindow ownerWindow = nullptr;
    ArchiverProgressCallback progress = nullptr;
    ArchiverEnumMembersCallback enumMembers = nullptr;
    ArchiverRenameCallback rename = nullptr;
};

class Session {
public:
    /// `abortsOnZero`: how this library reads the progress callback's answer.
    Session(ArchiverWindow window, char* output, std::uint32_t outputSize, const HostCallbacks& callbacks,
            bool abortsOnZero);

    /// Appends `text` and a line end to the output: a refusal, a failure
    /// or a note.
    void Line(const std::string& text);
    /// The same for a member that came out or went in ("a.txt ... 展開").
    void Done(const std::string& text);
    /// Puts the output into the caller's buffer, once the command is over.
    /// All of it when it fits; else whole lines only, every refusal and
    /// failure before any member done, and a last line saying how many
    /// were left out (the whole output stays in Whole()).
    void Finish();
    /// Every line of the output, in order.
    const std::string& Whole() const { return m_whole; }
    /// Reports progress on `name`; false once the program asked to abort.
    bool Progress(ArchiverProgressState state, const std::string& name, std::uint64_t size, std::uint64_t done);
    bool Cancelled() const { return m_cancelled; }

    ArchiverWindow Window() const { return m_window; }
    ArchiverEnumMembersCallback EnumMembers() const { return m_callbacks.enumMembers; }
    ArchiverRenameCallback Rename() const { return m_callbacks.rename; }

private:
    void Append(const std::string& text, bool done);

    ArchiverWindow m_window;
    char* m_output;
    std::uint32_t m_outputSize;
    std::string m_whole;
    /// Where each line starts in m_whole, and whether it tells of a member done.
    std::vector<std::pair<std::size_t, bool>> m_lines;
    HostCallbacks m_callbacks;
    bool m_abortsOnZero;
    bool m_cancelled = false;
};

/// Copies `text` into a fixed field of `size` bytes, NUL-terminated, cut on
/// a character boundary; false when it had to be cut.
bool CopyToField(const std::string& text, char* field, std::size_t size);

}  // namespace zqarc
