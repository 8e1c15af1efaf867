#pragma once
// Rewriting a whole file the user owns (an archive after a change inside
// it) so that it stays what it was. The new contents go to a new file
// beside the file itself (beside a link's target, never the link), which
// when complete takes the old file's permission bits, owner and group
// (where this process may set them) and extended attributes, and then
// replaces the old file in one step: until then the old file is whole.
// Whether a file may be rewritten at all (a read-only file, a file with
// several names, which a rename would split) is the caller's to decide
// from what InspectRewrite tells.
//
// Each call returns what Windows returns and sets the thread's last error
// on failure; out-parameters are unspecified on failure. Paths are in
// program grammar.

#include "platform/FileApi.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

namespace plat {

/// The file a rewrite of a path replaces.
struct RewriteTarget {
    /// The file that takes the new contents: the path, or a link's target.
    std::string path;
    /// False when no file is there yet: the rewrite makes one.
    bool exists = false;
    /// Of the file there, when it exists.
    FileIdentity identity;
    /// Its owner's write bit is clear (FILE_ATTRIBUTE_READONLY).
    bool readOnly = false;
    /// This process may write it.
    bool writable = true;
    /// How many names it has.
    std::uint64_t links = 0;
};

/// Looks at what `path` names, following links. A link that leads nowhere
/// fails with ERROR_CANT_RESOLVE_FILENAME, anything but a regular file
/// with ERROR_ACCESS_DENIED.
BOOL InspectRewrite(const std::string& path, RewriteTarget* target);

/// A new empty file beside `target.path`, made exclusively and readable by
/// its owner only until it is committed; its path in `temp`.
BOOL CreateRewriteFile(const RewriteTarget& target, std::string* temp);

/// Flushes the complete file `temp` to disk and puts it in place of
/// `target.path`. It takes the old file's permission bits, owner, group
/// and extended attributes (a group it cannot be given takes the group
/// bits along, so the file is never readable by more users than before);
/// a new file gets 0666 less the umask. Fails, leaving everything as it
/// was, with ERROR_SHARING_VIOLATION when another file stands at
/// `target.path` than InspectRewrite found (a new file: when any does).
BOOL CommitRewrite(const RewriteTarget& target, const std::string& temp);

}  // namespace plat
