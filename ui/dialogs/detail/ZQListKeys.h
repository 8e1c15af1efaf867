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

/// The text a tab shows for `text`: its "&" doubled, so none becomes a
/// mnemonic.
inline QString TabText(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace zqdialogs::detail
