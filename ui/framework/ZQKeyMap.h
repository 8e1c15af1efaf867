#pragma once
// Turns Qt key events into the Windows virtual-key codes and accelerator
// flags that the key file, the key handling and automation speak. Keys are
// read as a Japanese 106/109-key keyboard prints them: a shifted character
// gives the key it is printed on ('+' is Shift with the "; +" key), and the
// numeric pad has codes of its own.

#include <Qt>

class QKeyEvent;

/// A key as the accelerator records carry it: virtual-key code and flags
/// (FVIRTKEY, plus FSHIFT, FCONTROL, FALT for the modifiers held).
struct ZQKeyCode {
    unsigned short vk = 0;
    unsigned char flags = 0;
    bool operator==(const ZQKeyCode&) const = default;
};

class ZQKeyMap {
public:
    /// The code of Qt key `key` pressed with `modifiers`; `scanCode` is the
    /// platform's key code (xkb numbering) when it has one, 0 otherwise: it
    /// tells the ro key from the yen key, which both type a backslash.
    /// A key without a virtual-key code gives vk 0 and no flags.
    static ZQKeyCode FromQt(int key, Qt::KeyboardModifiers modifiers, unsigned int scanCode = 0);

    static ZQKeyCode FromEvent(const QKeyEvent& event);

    /// FVIRTKEY plus the flags of the Shift, Ctrl and Alt modifiers held.
    static unsigned char AccelFlags(Qt::KeyboardModifiers modifiers);
};
