#pragma once
// A file being written for a name in a folder, which takes that name only
// once it is complete: a program that dies halfway never leaves something
// that looks like the finished file.
//
// Where the volume allows it the file has no name at all while it is
// written (O_TMPFILE), so a killed writer leaves nothing. Elsewhere, and
// for the moment between linking and renaming over an existing file, it
// is the hidden part name of the target (PartName). Its writer holds an
// exclusive flock on it for as long as it lives, so that a part file
// nobody holds is known to be a dead writer's leftover: the next write of
// the same name removes it. A test makes a volume refuse unnamed files with
// InjectFault("CreateUnnamedFile", ...). Not for use outside platform/.

#include "platform/WinTypes.h"
#include "platform/detail/FileInfo.h"

#include <string>
#include <string_view>

namespace plat::detail {

/// The hidden name a file for `name` is written under: a dot, the name and
/// ".zqy-part", never longer than a name may be (255 bytes). A longer name
/// is cut at a character boundary and keeps a hash of the whole, so that
/// two long names sharing their beginning get two part names.
/// "a.txt" => ".a.txt.zqy-part".
std::string PartName(std::string_view name);

/// The same rule for any hidden name made from `name` and `suffix`:
/// "." + name + suffix, with name cut as PartName cuts it.
std::string HiddenNameWith(std::string_view name, std::string_view suffix);

class PartFile {
public:
    /// Nothing written yet; `to.name` is relative to `to.folder` and both
    /// must outlive the object.
    explicit PartFile(HostEntry to) : m_to(to) {}
    /// Removes a file that was never published.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    /// Creates the file in the target's folder, open for writing, with the
    /// permission bits `mode` (less the umask). ERROR_SUCCESS, or the error:
    /// ERROR_PATH_NOT_FOUND for a missing folder, ERROR_SHARING_VIOLATION
    /// when another live writer is writing the same name.
    DWORD Create(unsigned mode);
    int Fd() const { return m_fd; }
    /// Whether Create set the permission bits; when not, the writer sets
    /// them itself before publishing.
    bool ModeSet() const { return m_modeSet; }

    /// Gives the complete file the target's name. With `replace` an entry
    /// there (a file or a link) is replaced in one step; without, one there
    /// fails with ERROR_FILE_EXISTS and the file is discarded.
    DWORD Publish(bool replace);

private:
    DWORD CreateNamed();
    DWORD LinkUnnamed(const std::string& name);
    DWORD RenameOver(bool replace);

    HostEntry m_to;
    std::string m_partPath;  // the part name in that folder, relative to m_to.folder
    int m_fd = -1;
    bool m_named = false;    // the file stands under m_partPath
    bool m_modeSet = false;
    bool m_published = false;
};

}  // namespace plat::detail
