#pragma once
// The program the desktop opens a kind of file with, read from the
// freedesktop.org files: the shared MIME database's globs give the type
// of an extension, the mimeapps.list files (then the applications'
// mimeinfo.cache) the desktop entry chosen for the type, and the entry's
// Exec line the program. Any thread; reads files only.

#include <string>

/// The program associated with files of `extension` (without the dot;
/// ASCII case ignored unless the database says otherwise): a program name
/// ("gedit") or a path in program grammar. "" when there is none.
std::string FindAssociatedExecutable(const std::string& extension);
