#pragma once
// What the configuration program does for the file manager and its own
// launcher. Each settings method loads the options the two programs
// share, runs its dialog modally and saves the options whatever the
// dialog's result (a cancelled dialog leaves them as loaded), so the file
// manager, which saves before the call and loads after it, takes the
// change over at once. The key questions read the key file the options
// name. Methods return once their dialog has closed. No state of its own;
// user-interface thread only.

#include <optional>
#include <string>

class CZQConfig {
public:
    /// A key as the bus methods give it.
    struct KeyCode {
        /// 1 Shift, 2 Ctrl, 4 Alt, added.
        int shift = 0;
        /// The system's virtual-key code (0x41 for A).
        int virtualKey = 0;
        bool operator==(const KeyCode&) const = default;
    };

    virtual ~CZQConfig() = default;

    virtual void ShowDefaultTextEditorDlg();
    virtual void ShowDefaultTextViewerDlg();
    virtual void ShowKeyBindDlg();
    /// There are no mouse settings: nothing happens.
    virtual void ShowMouseOptionDlg();
    virtual void ShowOtherOptionsDlg();
    /// Writes the key list of the key file into the private temporary
    /// folder and opens it with the desktop's program for text.
    virtual void ShowKeyBindList();

    /// The key-binding list's text of the command bound to the key (the
    /// table's own "(未割り当て)" for a key the file does not bind); none for
    /// a combination that cannot be bound or when no key file is named.
    virtual std::optional<std::string> GetFunctionStringOf(int shift, int virtualKey);
    /// The last key in table order bound to the command whose key-binding
    /// list text is `text`; none when no key is, no command has that text,
    /// or no key file is named.
    virtual std::optional<KeyCode> GetKeyCodeOf(const std::string& text);
};
