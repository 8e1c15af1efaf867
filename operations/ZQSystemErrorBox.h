#pragma once
// The system-error box of the file commands: the system's text for the
// thread's last error, "\nエラーコード：" and the code, with Abort, Retry
// and Ignore. Any thread; it is shown through ZQUi().

#include <string>

/// The button pressed (IDABORT, IDRETRY, IDIGNORE); 0 without a box when
/// the last error is 0, and 0 when no box could be shown.
int SystemErrorBox(const std::string& caption);

/// What a command does after a failed step.
enum class ZQErrorChoice { kAbort, kRetry, kIgnore };

/// SystemErrorBox as a decision. Only Retry repeats the step: an answer
/// that is neither Abort nor Retry (no box, a box that could not show)
/// counts as Ignore, so that a failure nobody saw can never loop.
ZQErrorChoice AskAfterError(const std::string& caption);
