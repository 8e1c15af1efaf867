#pragma once
// What folder creation and the Enter key ask about the archiver libraries:
// whether a library is loaded, and whether the LZH library takes an
// executable for a self-extracting archive. The libraries and their
// wrappers belong to the services object, a higher layer, whose answers
// the composition root installs (ArchiverCheckHook). Until then no library is loaded, so
// Enter shows archives as files and no executable counts as an archive.
//
// Members may be called from any thread (folder creation runs on the path
// changer's thread).

#include "common/ZQHook.h"
#include "common/ZQPath.h"

class ZQArchiverCheck {
public:
    enum Library { kUnlha32, kUnzip32, kTar32, kCab32 };

    virtual ~ZQArchiverCheck() = default;

    virtual bool IsLoaded(Library library) = 0;
    /// The LZH library's archive check of `file`.
    virtual bool IsSelfExtractingLzh(const ZQPath& file) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQArchiverCheckStandIn : public ZQArchiverCheck {
public:
    bool IsLoaded(Library library) override;
    bool IsSelfExtractingLzh(const ZQPath& file) override;
};

/// The installed answers, or the defaults.
ZQArchiverCheck& ArchiverCheck();

ZQHook<ZQArchiverCheck>& ArchiverCheckHook();
