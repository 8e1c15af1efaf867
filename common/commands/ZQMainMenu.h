#pragma once
// The main window's menu as data: its pop-ups in order, each a list of
// command items, separators and nested pop-ups. Texts of command items
// come from the command table. Any thread may read it.

#include <string>
#include <vector>

struct ZQMenuItem {
    /// The command; 0 for a separator or a pop-up.
    int id = 0;
    /// The pop-up's text; empty for a command or a separator.
    std::string popup;
    std::vector<ZQMenuItem> items;

    bool IsSeparator() const { return id == 0 && popup.empty(); }
    bool IsPopup() const { return !popup.empty(); }
};

class ZQMainMenu {
public:
    ZQMainMenu() = delete;

    /// The pop-ups of the menu bar, left to right.
    static const std::vector<ZQMenuItem>& Bar();

    // The pop-ups whose items change each time they open.
    static constexpr const char* kFilePopup = "ファイル(&F)";
    static constexpr const char* kNewPopup = "新規作成(&W)";
    static constexpr const char* kSendToPopup = "送る(&N)";
    static constexpr const char* kDirectoryPopup = "ディレクトリ(&D)";
    static constexpr const char* kExecutePopup = "実行(&X)";
};
