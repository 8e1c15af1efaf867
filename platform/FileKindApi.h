#pragma once
// What kind of entry a path names, told without opening it: a pipe, a
// socket or a device opened to be read can make the caller wait for ever
// (a pipe nobody writes) or act on hardware, so a caller that is about to
// read a file the user named asks first.
//
// Paths are in program grammar. The last error is set when the entry cannot
// be looked at.

#include "platform/WinTypes.h"

#include <string>

namespace plat {

enum class FileKind {
    /// Nothing could be looked at: missing, or a folder on the way that
    /// cannot be passed (the last error says which).
    kNone,
    kRegular,
    kDirectory,
    /// A pipe, a socket or a device.
    kOther,
};

/// The kind of what `path` names once every symbolic link is followed.
/// Needs no right to list the folder that holds it.
FileKind GetFileKind(const std::string& path);

}  // namespace plat
