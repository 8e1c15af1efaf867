/*
 * Shows the thread's last system error with Abort, Retry and Ignore, and maps the pressed button
 * to a ZQErrorChoice.
 */
#include "operations/ZQSystemErrorBox.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "platform/LastError.h"

int SystemErrorBox(const std::string& caption)
{
    // The error code is read once into code, so the message text and the number shown both come
    // from the same value.
    const plat::DWORD code = plat::GetLastError();
    if (code == 0)
        return 0;
    const std::string text = plat::FormatMessage(code) + "\nエラーコード：" + std::to_string(code);
    return ZQUi().MessageBox(text, caption, MB_ICONWARNING | MB_ABORTRETRYIGNORE).id;
}

ZQErrorChoice AskAfterError(const std::string& caption)
{
    switch (SystemErrorBox(caption)) {
    case IDABORT:
        return ZQErrorChoice::kAbort;
    case IDRETRY:
        return ZQErrorChoice::kRetry;
    default:
        return ZQErrorChoice::kIgnore;
    }
}
