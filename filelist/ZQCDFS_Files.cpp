/*
 * Implements the CD-ROM folder object: clones and fresh instances keep the same type, watching
 * does nothing but report success, and every call that would change the disc returns kFailed.
 */
#include "filelist/ZQCDFS_Files.h"

std::unique_ptr<ZQFileList> ZQCDFS_Files::Clone() const
{
    auto copy = std::make_unique<ZQCDFS_Files>();
    // The copy is made as a CD-ROM object, so the clone keeps these refusals.
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQCDFS_Files::NewEmpty() const
{
    return std::make_unique<ZQCDFS_Files>();
}

bool ZQCDFS_Files::StartWatch()
{
    return true;
}

bool ZQCDFS_Files::StopWatch(bool)
{
    return true;
}

std::uint32_t ZQCDFS_Files::GetCapabilities() const
{
    return kCdromCapabilities;
}

int ZQCDFS_Files::DeleteTargets()
{
    return kFailed;
}

int ZQCDFS_Files::RecycleTargets()
{
    return kFailed;
}

int ZQCDFS_Files::MakeDirectory(const ZQPath&)
{
    return kFailed;
}

int ZQCDFS_Files::WriteSortOrder()
{
    return kFailed;
}
