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
    /// A folder whose path is longer than the system takes.
    static const ZQAutomationError kPathTooLong;
    /// A folder that is not there.
    static const ZQAutomationError kNoDirectory;
    /// A file tray that cannot be listed: not a regular file, or too large.
    static const ZQAutomationError kNotListableTray;
    /// A wallpaper that is no bitmap file the views can show.
    static const ZQAutomationError kInvalidWallpaper;
};

inline constexpr ZQAutomationError ZQAutomationError::kInvalidPane{"vmr.zqy.Quillzap.Error.InvalidPane",
                                                                   "不正なペインが指定されました"};
inline constexpr ZQAutomationError ZQAutomationError::kInvalidFlag{"vmr.zqy.Quillzap.Error.InvalidFlag",
                                                                   "不正なフラグが指定されました"};
inline constexpr ZQAutomationError ZQAutomationError::kFailed{"vmr.zqy.Quillzap.Error.Failed", "取得に失敗しました"};
inline constexpr ZQAutomationError ZQAutomationError::kPathTooLong{"org.freedesktop.DBus.Error.InvalidArgs",
                                                                   "パスが長すぎます"};
inline constexpr ZQAutomationError ZQAutomationError::kNoDirectory{"org.freedesktop.DBus.Error.FileNotFound",
                                                                   "指定されたディレクトリは存在しません"};
inline constexpr ZQAutomationError ZQAutomationError::kNotListableTray{"org.freedesktop.DBus.Error.InvalidArgs",
                                                                       "ファイルトレイとして表示できません"};
inline constexpr ZQAutomationError ZQAutomationError::kInvalidWallpaper{
    "org.freedesktop.DBus.Error.InvalidArgs", "壁紙にできるビットマップファイルではありません"};
