#pragma once
// Where the icon readers learn a file's type from its name alone, without
// opening the file: the composition root installs the user interface's
// source built on the system's shared MIME database (MimeTypeSourceHook);
// tests install their own. Until one is installed no name has a known type.
//
// The icon readers ask from their own threads, so a source's lookup must be
// thread-safe. Install a source before the first reader starts and keep it
// until the last one has ended.

#include "common/ZQHook.h"

#include <string>

class ZQMimeTypeSource {
public:
    virtual ~ZQMimeTypeSource() = default;
    /// The MIME type of a file called `name`, judged by the name:
    /// "notes.txt" ⇒ "text/plain". "" when the source cannot tell.
    virtual std::string MimeTypeForName(const std::string& name) const = 0;
};

/// The installed source, or the stand-in that knows no type. Any thread.
const ZQMimeTypeSource& MimeTypeSource();

ZQHook<ZQMimeTypeSource>& MimeTypeSourceHook();
