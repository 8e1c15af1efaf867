#pragma once
// How the list dialogs read a key press: a digit 0-9 (from the main keys or
// the numeric pad), a letter A-Z, and the modifiers held. Not for use
// outside ui/dialogs.

#include <QKeyEvent>

namespace zqdialogs::detail {

struct ZQListKey {
    /// 0-9, or -1 when the key is no digit.
    int digit = -1;
    bool keypad = false;
    /// 0 for A … 25 for Z, or -1 when the key is no letter.
    int letter = -1;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

inline ZQListKey ReadListKey(const QKeyEvent& event)
{
    ZQListKey read;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    read.shift = modifiers & Qt::ShiftModifier;
    read.ctrl = modifiers & Qt::ControlModifier;
    read.alt = modifiers & Qt::AltModifier;
    read.keypad = modifiers & Qt::KeypadModifier;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        read.digit = key - Qt::Key_0;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        read.letter = key - Qt::Key_A;
    return read;
}

/// The keys the list dialogs share: Alt with 1-9 shows tab 0-8; 1-9 (on
/// the pad too) picks row 0-8, and A-Z row 9-34; Shift+Enter does nothing
/// (Shift on OK means something else elsewhere). True when `event` was
/// one of them, which it then consumes.
template <class ShowTab, class ChooseRow>
bool HandlePickKeys(const QKeyEvent& event, ShowTab showTab, ChooseRow chooseRow)
{
    const ZQListKey key = ReadListKey(event);
    if (key.digit >= 1 && key.alt && !key.keypad)
        showTab(key.digit - 1);
    else if (key.digit >= 1)
        chooseRow(key.digit - 1);
    else if (key.letter >= 0 && !key.alt && !key.ctrl)
        chooseRow(9 + key.letter);
    else if (!(key.shift && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)))
        return false;
    return true;
}

/// The text a tab shows for `text`: its "&" doubled, so none becomes a
/// mnemonic.
inline QString TabText(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace zqdialogs::detail
