#include "vexfind/core/ZQTrayTarget.h"

#include "common/ZQFileUtil.h"
#include "common/ZQTypedPath.h"
#include "vexfind/core/ZQSearchFolder.h"
#include "platform/ShellFolders.h"

namespace {

ZQPath WithTrayExtension(ZQPath tray)
{
    if (!tray.IsEmpty() && tray.GetExtension().empty())
        tray.AddExtension("ftr");
    return tray;
}

}  // namespace

ZQPath ZQTrayTarget::Initial(const std::string& saved, const SettingsFolder& settingsFolder)
{
    ZQPath tray(ZQTypedPath::ToProgram(saved));
    if (tray.IsEmpty()) {
        std::string folder = settingsFolder();
        if (folder.empty())
            folder = plat::GetTempPath();
        tray = ZQPath(folder, "検索結果.FTR");
    }
    // The name checked is the one a search would write: a tray saved
    // without its extension gets ".ftr" only when searching.
    tray = WithTrayExtension(tray);
    ZQPath unique;
    return MakeUniqueFileName(tray, unique) ? unique : tray;
}

ZQPath ZQTrayTarget::FromTyped(const std::string& text, const std::string& base)
{
    return WithTrayExtension(ZQPath(ZQSearchFolder::Resolve(text, base)));
}

bool ZQTrayTarget::IsOtherFile(const ZQPath& tray)
{
    return tray.IsFile() && !tray.HasExtension("FTR");
}
