/*
 * Checks that ZQKeyMap turns a Qt key, its modifiers and a native scan code into a virtual key
 * plus accelerator flags. FromQt is driven by a table of rows, and FromEvent is checked to take
 * the scan code from the QKeyEvent itself. Shifted punctuation maps back to the key that types it
 * on a Japanese layout, with its yen, ro and Henkan keys. Keypad keys map to pad virtual keys, and
 * Meta adds no flag.
 */
#include "ui/framework/ZQKeyMap.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/ZQVirtualKeys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// With the keypad modifier, digits and operators map to pad virtual keys instead of main-row ones,
// for example Key_5 gives VK_NUMPAD0 + 5.
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

struct Row {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Native scan code: 0 in all rows but one, where the Qt key alone decides the virtual key.
    unsigned int scanCode;
    unsigned short vk;
    // Expected flags are FVIRTKEY whenever a virtual key is found, plus FCONTROL, FSHIFT or FALT
    // for each modifier; the row with no virtual key expects 0.
    unsigned char flags;
};

TEST(ZQKeyMapTest, QtKeysBecomeVirtualKeysWithAcceleratorFlags)
{
    // Key_Backslash appears twice. With scan code 0 it is the yen key (VK_OEM_5), and with scan
    // code 97 it is the ro key (VK_OEM_102), so the scan code settles which physical key typed it.
    const Row rows[] = {
        {"letter", Qt::Key_A, kNone, 0, 'A', FVIRTKEY},
        {"Ctrl+Shift letter", Qt::Key_Z, Qt::ControlModifier | kShift, 0, 'Z', FVIRTKEY | FCONTROL | FSHIFT},
        {"Alt digit", Qt::Key_1, Qt::AltModifier, 0, '1', FVIRTKEY | FALT},
        {"Shift+1 types !", Qt::Key_Exclam, kShift, 0, '1', FVIRTKEY | FSHIFT},
        {"Shift+2 types \"", Qt::Key_QuoteDbl, kShift, 0, '2', FVIRTKEY | FSHIFT},
        {"Shift+7 types '", Qt::Key_Apostrophe, kShift, 0, '7', FVIRTKEY | FSHIFT},
        {"- key", Qt::Key_Minus, kNone, 0, VK_OEM_MINUS, FVIRTKEY},
        {"Shift - types =", Qt::Key_Equal, kShift, 0, VK_OEM_MINUS, FVIRTKEY | FSHIFT},
        {"^ key", Qt::Key_AsciiCircum, kNone, 0, VK_OEM_7, FVIRTKEY},
        {"Shift ^ types ~", Qt::Key_AsciiTilde, kShift, 0, VK_OEM_7, FVIRTKEY | FSHIFT},
        {"yen key", Qt::Key_yen, kNone, 0, VK_OEM_5, FVIRTKEY},
        {"yen key as backslash", Qt::Key_Backslash, kNone, 0, VK_OEM_5, FVIRTKEY},
        {"Shift yen types |", Qt::Key_Bar, kShift, 0, VK_OEM_5, FVIRTKEY | FSHIFT},
        {"@ key", Qt::Key_At, kNone, 0, VK_OEM_3, FVIRTKEY},
        {"Shift @ types `", Qt::Key_QuoteLeft, kShift, 0, VK_OEM_3, FVIRTKEY | FSHIFT},
        {"[ key", Qt::Key_BracketLeft, kNone, 0, VK_OEM_4, FVIRTKEY},
        {"Shift ] types }", Qt::Key_BraceRight, kShift, 0, VK_OEM_6, FVIRTKEY | FSHIFT},
        {"; key", Qt::Key_Semicolon, kNone, 0, VK_OEM_PLUS, FVIRTKEY},
        {"Shift ; types +", Qt::Key_Plus, kShift, 0, VK_OEM_PLUS, FVIRTKEY | FSHIFT},
        {": key", Qt::Key_Colon, kNone, 0, VK_OEM_1, FVIRTKEY},
        {"Shift : types *", Qt::Key_Asterisk, kShift, 0, VK_OEM_1, FVIRTKEY | FSHIFT},
        {"Shift , types <", Qt::Key_Less, kShift, 0, VK_OEM_COMMA, FVIRTKEY | FSHIFT},
        {". key", Qt::Key_Period, kNone, 0, VK_OEM_PERIOD, FVIRTKEY},
        {"Shift / types ?", Qt::Key_Question, kShift, 0, VK_OEM_2, FVIRTKEY | FSHIFT},
        {"Shift ro types _", Qt::Key_Underscore, kShift, 0, VK_OEM_102, FVIRTKEY | FSHIFT},
        {"ro key types backslash", Qt::Key_Backslash, kNone, 97, VK_OEM_102, FVIRTKEY},
        {"pad digit", Qt::Key_5, kPad, 0, VK_NUMPAD0 + 5, FVIRTKEY},
        {"Ctrl pad digit", Qt::Key_0, kPad | Qt::ControlModifier, 0, VK_NUMPAD0, FVIRTKEY | FCONTROL},
        {"pad *", Qt::Key_Asterisk, kPad, 0, VK_MULTIPLY, FVIRTKEY},
        {"pad +", Qt::Key_Plus, kPad, 0, VK_ADD, FVIRTKEY},
        {"pad -", Qt::Key_Minus, kPad, 0, VK_SUBTRACT, FVIRTKEY},
        {"pad /", Qt::Key_Slash, kPad, 0, VK_DIVIDE, FVIRTKEY},
        {"pad .", Qt::Key_Period, kPad, 0, VK_DECIMAL, FVIRTKEY},
        {"pad Enter", Qt::Key_Enter, kPad, 0, VK_RETURN, FVIRTKEY},
        {"pad Home without Num Lock", Qt::Key_Home, kPad, 0, VK_HOME, FVIRTKEY},
        {"Return", Qt::Key_Return, kNone, 0, VK_RETURN, FVIRTKEY},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier, 0, VK_RETURN, FVIRTKEY | FALT},
        {"Shift+Tab", Qt::Key_Backtab, kShift, 0, VK_TAB, FVIRTKEY | FSHIFT},
        {"Backspace", Qt::Key_Backspace, kNone, 0, VK_BACK, FVIRTKEY},
        {"Escape", Qt::Key_Escape, kNone, 0, VK_ESCAPE, FVIRTKEY},
        {"Space", Qt::Key_Space, kNone, 0, VK_SPACE, FVIRTKEY},
        {"Page Down", Qt::Key_PageDown, kNone, 0, VK_NEXT, FVIRTKEY},
        {"arrow", Qt::Key_Left, kNone, 0, VK_LEFT, FVIRTKEY},
        {"Insert", Qt::Key_Insert, kNone, 0, VK_INSERT, FVIRTKEY},
        {"Delete", Qt::Key_Delete, kNone, 0, VK_DELETE, FVIRTKEY},
        {"F1", Qt::Key_F1, kNone, 0, VK_F1, FVIRTKEY},
        {"F12", Qt::Key_F12, kNone, 0, VK_F1 + 11, FVIRTKEY},
        {"Henkan", Qt::Key_Henkan, kNone, 0, VK_CONVERT, FVIRTKEY},
        {"Muhenkan", Qt::Key_Muhenkan, kNone, 0, VK_NONCONVERT, FVIRTKEY},
        {"Shift alone", Qt::Key_Shift, kShift, 0, VK_SHIFT, FVIRTKEY | FSHIFT},
        {"no virtual key", Qt::Key_unknown, kShift, 0, 0, 0},
        {"Meta is no accelerator flag", Qt::Key_B, Qt::MetaModifier, 0, 'B', FVIRTKEY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ZQKeyCode code = ZQKeyMap::FromQt(row.key, row.modifiers, row.scanCode);
        EXPECT_EQ(code.vk, row.vk);
        EXPECT_EQ(code.flags, row.flags);
    }
}

TEST(ZQKeyMapTest, KeyEventCarriesItsScanCode)
{
    // The fourth QKeyEvent argument is the native scan code; the two zeros after it are the native
    // virtual key and the native modifiers.
    QKeyEvent ro(QEvent::KeyPress, Qt::Key_Backslash, Qt::ControlModifier, 97, 0, 0, QStringLiteral("\\"));
    // The same backslash with scan codes 97 and 132 gives two different virtual keys, so FromEvent
    // must pass the event's scan code on, not 0.
    EXPECT_EQ(ZQKeyMap::FromEvent(ro), (ZQKeyCode{VK_OEM_102, FVIRTKEY | FCONTROL}));
    QKeyEvent yen(QEvent::KeyPress, Qt::Key_Backslash, Qt::NoModifier, 132, 0, 0, QStringLiteral("\\"));
    EXPECT_EQ(ZQKeyMap::FromEvent(yen), (ZQKeyCode{VK_OEM_5, FVIRTKEY}));
}

}  // namespace
