#pragma once
// What folder creation and the Enter key learn of the archiver libraries:
// the answers of the services object's wrappers, taken afresh on each call
// (ZQAppServices::GetArchivers), so that none is loaded before the wrappers
// are made, with "/NODLL", or once they are gone. Any thread.

#include "filelist/ZQArchiverCheck.h"

class ZQAppArchiverCheck final : public ZQArchiverCheck {
public:
    bool IsLoaded(Library library) override;
    /// UNLHA32's archive check of `file`.
    bool IsSelfExtractingLzh(const ZQPath& file) override;
};
