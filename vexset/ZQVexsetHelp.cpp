/*
 * Maps a help context to a page file in the "hlp" folder beside the program and opens it, telling
 * the user in a message box when that file is missing.
 */
#include "vexset/ZQVexsetHelp.h"

#include "common/ZQConfigProxy.h"
#include "common/ZQFileUtil.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/FileApi.h"
#include "workers/ZQLaunchHelpers.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned int kProgramContext = 0x20080;

}  // namespace

void ShowHelp(unsigned int context)
{
    char page[16] = "index.htm";
    // Any other context is written as lowercase hexadecimal padded to five characters, so 0x20066
    // gives "20066.htm".
    if (context != kProgramContext)
        std::snprintf(page, sizeof page, "%5x.htm", context);
    const std::string folder = GetModuleDir().GetText() + "\\hlp";
    const std::string path = folder + "\\" + page;
    // The desktop's opener says nothing about a file that is not there.
    if (plat::GetFileAttributes(path) == plat::INVALID_FILE_ATTRIBUTES) {
        ZQUi().MessageBox("ヘルプのページがありません: " + path, ZQConfigProxy::kWindowTitle, MB_ICONINFORMATION);
        return;
    }
    ShellOpen(folder, path);
}
