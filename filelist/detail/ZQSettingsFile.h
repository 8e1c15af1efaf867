#pragma once
// Where the file lists keep their settings files. Not for use outside
// filelist.

#include "common/ZQPath.h"
#include "options/ZQOptions.h"

#include <string>

namespace zqfilelist::detail {

/// `name` in the settings folder (option ConfigDir); "" while there is no
/// settings folder, so that nothing lands in the current directory.
inline std::string SettingsFile(const std::string& name)
{
    const ZQPath folder = ZQOptions::ConfigDir.Get();
    return folder.IsEmpty() ? std::string() : ZQPath::Join(folder.GetText(), name);
}

}  // namespace zqfilelist::detail
