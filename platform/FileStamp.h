#pragma once
// What a file is now, closely enough to tell that it was written or put in
// place of another since: which file it is, its length, and when its data
// and its inode last changed. A file written over in place under the same
// name, even to the same length and with its old modification time put
// back (cp -p of another file onto it), shows another stamp, since nobody
// can set the change time back.
//
// Returns what Windows returns (FALSE on failure) and sets the thread's
// last error on failure; the stamp is unspecified then. Paths in program
// grammar; a link is followed to its target.

#include "platform/FileApi.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace plat {

struct FileStamp {
    FileIdentity identity;
    std::uint64_t size = 0;
    /// Nanoseconds since 1970 of the last write of the data, and of the
    /// last change of the file's inode (a write, a rename, its mode).
    std::int64_t writeTime = 0;
    std::int64_t changeTime = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path`; ERROR_ACCESS_DENIED for a folder.
BOOL GetFileStamp(const std::string& path, FileStamp* stamp);

}  // namespace plat
