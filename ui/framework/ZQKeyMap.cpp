/*
 * Converts Qt key codes and modifiers into Windows virtual-key codes plus accelerator flags.
 * FromQt tries three sources in order: the ro key's scan code, then the keypad table when Qt marks
 * the key as on the keypad, then the main block. In the main block, letters, digits and function
 * keys are worked out by arithmetic and the rest by a binary search of a table sorted by Qt key. A
 * key found nowhere gives an empty code.
 */
#include "ui/framework/ZQKeyMap.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/ZQVirtualKeys.h"

#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace {

// One Qt key maps to one code, but several Qt keys can share a code because they share a physical
// key: '*' and ':' both give VK_OEM_1.
struct KeyRow {
    int qtKey;
    unsigned short vk;
};

// Keys other than letters, digits and function keys, sorted by Qt key. The
// punctuation rows list both characters printed on each key of a Japanese
// keyboard, and the shifted digits.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_QuoteDbl, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_Ampersand, '6'},
    {Qt::Key_Apostrophe, '7'},
    {Qt::Key_ParenLeft, '8'},
    {Qt::Key_ParenRight, '9'},
    {Qt::Key_Asterisk, VK_OEM_1},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Semicolon, VK_OEM_PLUS},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Equal, VK_OEM_MINUS},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_At, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_AsciiCircum, VK_OEM_7},
    {Qt::Key_Underscore, VK_OEM_102},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_AsciiTilde, VK_OEM_7},
    {Qt::Key_yen, VK_OEM_5},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Muhenkan, VK_NONCONVERT},
    {Qt::Key_Henkan, VK_CONVERT},
};

// The numeric pad's own codes; its other keys (Enter, and the cursor keys
// with Num Lock off) are those of the main block.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
};

// Checked at compile time: Lookup's binary search would miss rows in a table that fell out of
// order, so an unsorted edit fails the build.
constexpr bool SortedByQtKey(const KeyRow* first, const KeyRow* last)
{
    return std::is_sorted(first, last, [](const KeyRow& a, const KeyRow& b) { return a.qtKey < b.qtKey; });
}
static_assert(SortedByQtKey(std::begin(kKeys), std::end(kKeys)));
static_assert(SortedByQtKey(std::begin(kKeypad), std::end(kKeypad)));

// The xkb key code of the ro key ("\ _"), left of the right Shift.
constexpr unsigned int kRoKeyScanCode = 97;

// Binary search by Qt key. It returns 0 when the key is absent, which the callers take as "no
// code"; with duplicate keys it returns the first row.
unsigned short Lookup(const KeyRow* first, const KeyRow* last, int key)
{
    const KeyRow* found =
        std::lower_bound(first, last, key, [](const KeyRow& row, int wanted) { return row.qtKey < wanted; });
    return found != last && found->qtKey == key ? found->vk : 0;
}

unsigned short KeypadKey(int key)
{
    // Keypad digits map by offset, so Key_7 with the keypad modifier gives VK_NUMPAD0 + 7. Comma
    // and period both give VK_DECIMAL, whichever character the layout puts on that key.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<unsigned short>(VK_NUMPAD0 + (key - Qt::Key_0));
    return Lookup(std::begin(kKeypad), std::end(kKeypad), key);
}

unsigned short MainKey(int key)
{
    // Qt's codes for A–Z and 0–9 equal their ASCII values, which are also the virtual-key codes,
    // so they pass through unchanged. Qt reports letters in upper case whether or not Shift is
    // held.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned short>(key);
    // Function keys map by offset: Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<unsigned short>(VK_F1 + (key - Qt::Key_F1));
    return Lookup(std::begin(kKeys), std::end(kKeys), key);
}

}  // namespace

ZQKeyCode ZQKeyMap::FromQt(int key, Qt::KeyboardModifiers modifiers, unsigned int scanCode)
{
    unsigned short vk = 0;
    // Checked first because the ro key arrives as Key_Backslash, which the table maps to VK_OEM_5
    // as the yen key; the scan code overrides that.
    if (scanCode == kRoKeyScanCode)
        vk = VK_OEM_102;
    // The keypad is tried before the main block, so keypad '+' gives VK_ADD rather than
    // VK_OEM_PLUS. Pad keys missing from its table, such as Enter, fall through to the main
    // lookup.
    if (vk == 0 && (modifiers & Qt::KeypadModifier))
        vk = KeypadKey(key);
    if (vk == 0)
        vk = MainKey(key);
    // The flags are cleared as well, so an unmapped key equals a default ZQKeyCode rather than
    // carrying FVIRTKEY.
    if (vk == 0)
        return {};
    return {vk, AccelFlags(modifiers)};
}

ZQKeyCode ZQKeyMap::FromEvent(const QKeyEvent& event)
{
    return FromQt(event.key(), event.modifiers(), event.nativeScanCode());
}

unsigned char ZQKeyMap::AccelFlags(Qt::KeyboardModifiers modifiers)
{
    // FVIRTKEY is always set, so even a key pressed with no modifiers has nonzero flags. Meta and
    // the keypad modifier add nothing.
    unsigned char flags = FVIRTKEY;
    if (modifiers & Qt::ShiftModifier)
        flags |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= FALT;
    return flags;
}
