/*
 * Implements the placeholder folder: every operation succeeds without doing anything, while no
 * reader is ever reported running and no capability is granted.
 */
#include "filelist/ZQNullFiles.h"

ZQNullFiles::~ZQNullFiles()
{
    Clear();
}

std::unique_ptr<ZQFileList> ZQNullFiles::Clone() const
{
    auto copy = std::make_unique<ZQNullFiles>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<ZQFileOperator> ZQNullFiles::NewEmpty() const
{
    return std::make_unique<ZQNullFiles>();
}

bool ZQNullFiles::Read(const ZQPath&)
{
    // Marking it read lets callers treat the empty listing as complete instead of waiting for a
    // read.
    SetRead(true);
    return true;
}

std::string ZQNullFiles::GetDisplayPath() const
{
    return "不明";
}

bool ZQNullFiles::StartIconReader()
{
    return true;
}

bool ZQNullFiles::StopIconReader(bool)
{
    return true;
}

bool ZQNullFiles::IsIconReaderRunning() const
{
    return false;
}

bool ZQNullFiles::StartWatch()
{
    return true;
}

bool ZQNullFiles::StopWatch(bool)
{
    return true;
}

std::uint32_t ZQNullFiles::GetCapabilities() const
{
    return 0;
}
