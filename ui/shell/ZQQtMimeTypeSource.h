#pragma once
// The MIME types of file names for the icon readers, from the system's
// shared MIME database through QMimeDatabase, which may be asked from any
// thread. Names are matched by their glob patterns only: no file is opened.
// The application installs one (MimeTypeSourceHook) before any icon reader
// runs.

#include "filelist/ZQMimeTypeSource.h"

class ZQQtMimeTypeSource final : public ZQMimeTypeSource {
public:
    /// "notes.txt" ⇒ "text/plain", "Makefile" ⇒ "text/x-makefile"; a name
    /// no pattern matches ⇒ "application/octet-stream".
    std::string MimeTypeForName(const std::string& name) const override;
};
