#pragma once
// What the stand-ins of the folder operations say when the piece of the
// program that would do the work is not built yet.

#include "common/ZQUiService.h"

#include <string>

namespace zqfilelist::detail {

/// "<what>は未実装です" in the status bar.
inline void SayNotBuiltYet(const std::string& what)
{
    ZQUi().SetStatusText(what + "は未実装です");
}

}  // namespace zqfilelist::detail
