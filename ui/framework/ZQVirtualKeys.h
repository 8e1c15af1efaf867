#pragma once
// Windows virtual-key codes: the currency of the key file, key handling and
// automation's key events. Letters and digits are their ASCII capitals
// ('A'..'Z', '0'..'9'); the punctuation keys are those of the Japanese
// 106/109-key keyboard.

inline constexpr unsigned short VK_BACK = 0x08;
inline constexpr unsigned short VK_TAB = 0x09;
inline constexpr unsigned short VK_CLEAR = 0x0C;
inline constexpr unsigned short VK_RETURN = 0x0D;
inline constexpr unsigned short VK_SHIFT = 0x10;
inline constexpr unsigned short VK_CONTROL = 0x11;
inline constexpr unsigned short VK_MENU = 0x12;
inline constexpr unsigned short VK_PAUSE = 0x13;
inline constexpr unsigned short VK_CAPITAL = 0x14;
inline constexpr unsigned short VK_CONVERT = 0x1C;
inline constexpr unsigned short VK_NONCONVERT = 0x1D;
inline constexpr unsigned short VK_ESCAPE = 0x1B;
inline constexpr unsigned short VK_SPACE = 0x20;
inline constexpr unsigned short VK_PRIOR = 0x21;
inline constexpr unsigned short VK_NEXT = 0x22;
inline constexpr unsigned short VK_END = 0x23;
inline constexpr unsigned short VK_HOME = 0x24;
inline constexpr unsigned short VK_LEFT = 0x25;
inline constexpr unsigned short VK_UP = 0x26;
inline constexpr unsigned short VK_RIGHT = 0x27;
inline constexpr unsigned short VK_DOWN = 0x28;
inline constexpr unsigned short VK_SNAPSHOT = 0x2C;
inline constexpr unsigned short VK_INSERT = 0x2D;
inline constexpr unsigned short VK_DELETE = 0x2E;
inline constexpr unsigned short VK_LWIN = 0x5B;
inline constexpr unsigned short VK_APPS = 0x5D;
inline constexpr unsigned short VK_NUMPAD0 = 0x60;
inline constexpr unsigned short VK_MULTIPLY = 0x6A;
inline constexpr unsigned short VK_ADD = 0x6B;
inline constexpr unsigned short VK_SUBTRACT = 0x6D;
inline constexpr unsigned short VK_DECIMAL = 0x6E;
inline constexpr unsigned short VK_DIVIDE = 0x6F;
inline constexpr unsigned short VK_F1 = 0x70;
inline constexpr unsigned short VK_F24 = 0x87;
inline constexpr unsigned short VK_NUMLOCK = 0x90;
inline constexpr unsigned short VK_SCROLL = 0x91;
// Punctuation keys, named by the two characters a Japanese keyboard prints on them.
inline constexpr unsigned short VK_OEM_1 = 0xBA;       // : *
inline constexpr unsigned short VK_OEM_PLUS = 0xBB;    // ; +
inline constexpr unsigned short VK_OEM_COMMA = 0xBC;   // , <
inline constexpr unsigned short VK_OEM_MINUS = 0xBD;   // - =
inline constexpr unsigned short VK_OEM_PERIOD = 0xBE;  // . >
inline constexpr unsigned short VK_OEM_2 = 0xBF;       // / ?
inline constexpr unsigned short VK_OEM_3 = 0xC0;       // @ `
inline constexpr unsigned short VK_OEM_4 = 0xDB;       // [ {
inline constexpr unsigned short VK_OEM_5 = 0xDC;       // ¥ |  (the yen key)
inline constexpr unsigned short VK_OEM_6 = 0xDD;       // ] }
inline constexpr unsigned short VK_OEM_7 = 0xDE;       // ^ ~
inline constexpr unsigned short VK_OEM_102 = 0xE2;     // \ _  (the ro key)
