#pragma once
// The failures an automation call answers: a D-Bus error of this name whose
// message is the Japanese description.

struct ZQAutomationError {
    const char* name;
    const char* message;

    /// A pane argument other than 0 or 1.
    static const ZQAutomationError kInvalidPane;
    /// A mark other than 0 or 1.
    static const ZQAutomationError kInvalidFlag;
    /// A window code not handled, or a request the main window did not run.
    static const ZQAutomationError kFailed;
};

inline constexpr ZQAutomationError ZQAutomationError::kInvalidPane{"vmr.zqy.Quillzap.Error.InvalidPane",
                                                                   "不正なペインが指定されました"};
inline constexpr ZQAutomationError ZQAutomationError::kInvalidFlag{"vmr.zqy.Quillzap.Error.InvalidFlag",
                                                                   "不正なフラグが指定されました"};
inline constexpr ZQAutomationError ZQAutomationError::kFailed{"vmr.zqy.Quillzap.Error.Failed", "取得に失敗しました"};
