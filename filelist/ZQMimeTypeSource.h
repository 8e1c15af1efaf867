#pragma once
// Where the icon readers learn a file's type from its name alone, without
// opening the file: the user interface installs a source built on the
// system's shared MIME database; tests install their own. Until one is
// installed no name has a known type.
//
// The icon readers ask from their own threads, so a source's lookup must be
// thread-safe. Install a source before the first reader starts and keep it
// until the last one has ended.

#include <string>

class ZQMimeTypeSource {
public:
    virtual ~ZQMimeTypeSource() = default;
    /// The MIME type of a file called `name`, judged by the name:
    /// "notes.txt" ⇒ "text/plain". "" when the source cannot tell.
    virtual std::string MimeTypeForName(const std::string& name) const = 0;
};

/// The installed source; null when there is none. Any thread.
ZQMimeTypeSource* GetMimeTypeSource();

/// Installs `source` (null: none) and returns the one installed before. The
/// caller keeps ownership.
ZQMimeTypeSource* SetMimeTypeSource(ZQMimeTypeSource* source);
