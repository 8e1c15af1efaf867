#include "filelist/ZQMimeTypeSource.h"

namespace {

class ZQUnknownTypes final : public ZQMimeTypeSource {
public:
    std::string MimeTypeForName(const std::string&) const override { return {}; }
};

ZQUnknownTypes g_standIn;
ZQHook<ZQMimeTypeSource> g_hook("ZQMimeTypeSource", g_standIn);

}  // namespace

const ZQMimeTypeSource& MimeTypeSource()
{
    return g_hook.Get();
}

ZQHook<ZQMimeTypeSource>& MimeTypeSourceHook()
{
    return g_hook;
}
