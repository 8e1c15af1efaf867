#pragma once
// One command of a library: where its output goes, and how it reaches the
// program (progress, member and rename callbacks).

#include "archivers/ArchiverApi.h"

#include <cstdint>
#include <string>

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

    /// Appends `text` and a line end to the output; what does not fit is
    /// cut on a character boundary, and the output stays NUL-terminated.
    void Line(const std::string& text);
    /// Reports progress on `name`; false once the program asked to abort.
    bool Progress(ArchiverProgressState state, const std::string& name, std::uint64_t size, std::uint64_t done);
    bool Cancelled() const { return m_cancelled; }

    ArchiverWindow Window() const { return m_window; }
    ArchiverEnumMembersCallback EnumMembers() const { return m_callbacks.enumMembers; }
    ArchiverRenameCallback Rename() const { return m_callbacks.rename; }

private:
    ArchiverWindow m_window;
    char* m_output;
    std::uint32_t m_outputSize;
    std::uint32_t m_used = 0;
    bool m_full = false;
    HostCallbacks m_callbacks;
    bool m_abortsOnZero;
    bool m_cancelled = false;
};

/// Copies `text` into a fixed field of `size` bytes, NUL-terminated, cut on
/// a character boundary; false when it had to be cut.
bool CopyToField(const std::string& text, char* field, std::size_t size);

}  // namespace zqarc
