#include "filelist/ZQMimeTypeSource.h"

#include <atomic>

namespace {

std::atomic<ZQMimeTypeSource*> s_source{nullptr};

}  // namespace

ZQMimeTypeSource* GetMimeTypeSource()
{
    return s_source.load();
}

ZQMimeTypeSource* SetMimeTypeSource(ZQMimeTypeSource* source)
{
    return s_source.exchange(source);
}
