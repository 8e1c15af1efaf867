/*
 * Shows the user a warning box saying the settings file could not be read or saved, with the
 * reason.
 */
#include "common/ZQSettingsNotice.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "korvel/Document.h"

void ReportUnreadableSettings(const std::string& file, const std::string& reason)
{
    // An empty kept-copy name means no copy was kept, and the message then says the file will not
    // be overwritten.
    const std::string kept = korvel::GetKeptCopy(file);
    const std::string fate = kept.empty() ? "元のファイルを別の名前で残せませんでした。残せるまで上書きしません。"
                                          : "元のファイルは " + kept + " として残し、新しく作り直します。";
    ZQUi().MessageBox("設定ファイルを読めませんでした。\n" + reason + "\n\n" + fate, "zq/y", MB_OK | MB_ICONWARNING);
}

void ReportUnsavedSettings(const std::string& file, const std::string& reason)
{
    ZQUi().MessageBox("設定ファイルを保存できませんでした。\n" + file + "\n" + reason, "zq/y", MB_OK | MB_ICONWARNING);
}
