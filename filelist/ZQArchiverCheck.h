#pragma once
// What folder creation and the Enter key ask about the archiver libraries:
// whether a library is loaded, and whether the LZH library takes an
// executable for a self-extracting archive. The libraries and their
// wrappers belong to the services object, a higher layer, which installs
// its answers with SetArchiverCheck. Until then no library is loaded, so
// Enter shows archives as files and no executable counts as an archive.
//
// Members may be called from any thread (folder creation runs on the path
// changer's thread).

#include "common/ZQPath.h"

class ZQArchiverCheck {
public:
    enum Library { kUnlha32, kUnzip32, kTar32, kCab32 };

    virtual ~ZQArchiverCheck() = default;

    /// Default false.
    virtual bool IsLoaded(Library library);
    /// The LZH library's archive check of `file`; default false.
    virtual bool IsSelfExtractingLzh(const ZQPath& file);
};

/// The installed answers, or the defaults.
ZQArchiverCheck& ArchiverCheck();

/// Installs `check` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership.
ZQArchiverCheck* SetArchiverCheck(ZQArchiverCheck* check);
