#include "common/ZQSettingsNotice.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"

void ReportUnreadableSettings(const std::string& file, const std::string& reason)
{
    ZQUi().MessageBox("設定ファイルを読めませんでした。\n" + reason + "\n\n元のファイルは " + file +
                          ".bak として残し、新しく作り直します。",
                      "zq/y", MB_OK | MB_ICONWARNING);
}
