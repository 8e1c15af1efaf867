/*
 * Resolves tray paths. Initial picks the tray offered at start, FromTyped turns a typed path into
 * an absolute one with an extension, and IsOtherFile flags an existing file that is not a tray.
 */
#include "vexfind/ZQTrayTarget.h"

#include "common/ZQFileUtil.h"
#include "platform/ShellFolders.h"

ZQPath ZQTrayTarget::Initial(const std::string& saved, const SettingsFolder& settingsFolder)
{
    ZQPath tray(saved);
    if (tray.IsEmpty()) {
        std::string folder = settingsFolder();
        if (folder.empty())
            folder = plat::GetTempPath();
        tray = ZQPath(folder, "検索結果.FTR");
    }
    ZQPath unique;
    // If no unique name can be made, the tray itself is offered.
    return MakeUniqueFileName(tray, unique) ? unique : tray;
}

ZQPath ZQTrayTarget::FromTyped(const std::string& text, const std::string& base)
{
    ZQPath tray(text);
    if (!tray.IsAbsolute())
        tray = ZQPath(base, text);
    if (tray.GetExtension().empty())
        tray.AddExtension("ftr");
    return tray;
}

bool ZQTrayTarget::IsOtherFile(const ZQPath& tray)
{
    return tray.IsFile() && !tray.HasExtension("FTR");
}
