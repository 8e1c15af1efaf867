/*
 * Picks the tray file a search writes to and classifies an existing path before it is emptied. A
 * name without an extension gets ".ftr", the starting name is made unique, and an existing regular
 * file counts as a tray only if its lines read back as one.
 */
#include "vexfind/core/ZQTrayTarget.h"

#include "common/ZQFileUtil.h"
#include "common/ZQTypedPath.h"
#include "filelist/virtual/ZQTrayFile.h"
#include "vexfind/core/ZQSearchFolder.h"
#include "platform/FileKindApi.h"
#include "platform/ShellFolders.h"

namespace {

ZQPath WithTrayExtension(ZQPath tray)
{
    // An empty path stays empty and an existing extension is kept: "r" becomes "r.ftr", while
    // "r.txt" stays as it is.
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

ZQTrayTarget::Kind ZQTrayTarget::Examine(const ZQPath& tray)
{
    switch (plat::GetFileKind(tray.GetText())) {
    case plat::FileKind::kNone:
        return Kind::kNone;
    case plat::FileKind::kDirectory:
    case plat::FileKind::kOther:
        return Kind::kNoFile;
    case plat::FileKind::kRegular:
        break;
    }
    ZQTrayFile::Lines lines;
    // Reads at most kMaxListedBytes; a file that cannot be read is treated like one holding
    // something else.
    if (!ZQTrayFile::ReadLines(tray, lines, ZQTrayFile::kMaxListedBytes) || !ZQTrayFile::HoldsTray(lines))
        return Kind::kOtherFile;
    return Kind::kTray;
}
