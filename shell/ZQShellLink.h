#pragma once
// Shortcut files (.lnk) in the documented shell-link binary format, read
// and written by our own code. A shortcut we write holds its target in the
// link information (the local base path, or the network share and the path
// below it), in the system code page and in UTF-16, and the description,
// working directory and arguments as UTF-16 strings; it carries no item-ID
// list, so other readers take the target from the link information too.
// Reading takes shortcuts made elsewhere as well: an item-ID list and extra
// data blocks are passed over, and every offset and count is checked
// against the file before it is followed, so a damaged file is refused and
// never read past its end.
//
// Paths are in program grammar. One object per thread.

#include "common/ZQPath.h"

#include <string>
#include <string_view>

class ZQShellLink {
public:
    /// Shortcut files larger than this are not shortcuts.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    const ZQPath& GetTarget() const { return m_target; }
    const std::string& GetArguments() const { return m_arguments; }
    const ZQPath& GetWorkingDirectory() const { return m_workingDirectory; }
    const std::string& GetDescription() const { return m_description; }

    /// Writes `linkFile` (replacing a file of that name) for `target` with
    /// no arguments; true on success. The fields then hold what was saved.
    bool Save(const ZQPath& linkFile, const ZQPath& target, const ZQPath& workingDirectory,
              const std::string& description);
    /// Reads `linkFile` into the fields. False when it cannot be read, is
    /// no shortcut, or its target does not exist (a shortcut is resolved
    /// without asking anyone, so a moved target is not searched for).
    bool Load(const ZQPath& linkFile);

    /// The bytes of a shortcut to `target`.
    static std::string Encode(const ZQPath& target, const std::string& arguments, const ZQPath& workingDirectory,
                              const std::string& description);
    /// Takes the fields from the bytes of a shortcut, without resolving it;
    /// a target given relative to the shortcut is taken from `linkFolder`.
    /// False (fields empty) for bytes that are no shortcut or are damaged.
    bool Decode(std::string_view bytes, const ZQPath& linkFolder = {});

private:
    void Clear();

    ZQPath m_target;
    std::string m_arguments;
    ZQPath m_workingDirectory;
    std::string m_description;
};
