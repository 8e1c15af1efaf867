/*
 * Completes the NTFS-like folder. Each factory method returns a new empty object, and only Clone
 * also copies this list's state into it through CopyFrom.
 */
#include "filelist/ZQNTFS_Files.h"

#include "filelist/render/ZQRenderNTFS.h"

std::unique_ptr<ZQFileList> ZQNTFS_Files::Clone() const
{
    auto copy = std::make_unique<ZQNTFS_Files>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQNTFS_Files::NewEmpty() const
{
    return std::make_unique<ZQNTFS_Files>();
}

std::uint32_t ZQNTFS_Files::GetCapabilities() const
{
    return kLocalCapabilities;
}

int ZQNTFS_Files::WriteSortOrder()
{
    // No disk access here, so the call finishes at once.
    return kDone;
}

std::unique_ptr<ZQRender> ZQNTFS_Files::NewRenderer() const
{
    auto renderer = std::make_unique<ZQRenderNTFS>();
    renderer->SetList(this);
    return renderer;
}
