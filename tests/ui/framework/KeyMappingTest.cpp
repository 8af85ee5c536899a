// Key events from the window system become key messages with the virtual-key code in
// wParam and the scan code, extended bit, Alt context, previous state and transition in
// lParam. Expected values are worked out by hand from the PC keyboard's set-1 scan codes.
#include "platform/WindowMessageIds.h"
#include "ui/framework/KeyMapping.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QKeyEvent>

namespace pexon {
namespace {

// Xkb keycodes on Linux are evdev codes plus 8, so the rows write the evdev number of each key's
// place: the A key is evdev 30 and reaches Qt as native scan code 38.
constexpr std::uint32_t Xkb(std::uint32_t nEvdev) { return nEvdev + 8; }  // the native scan code on Linux
// Used as the expected msg of rows that must yield no message, which the test checks before
// reading any other expected field.
constexpr std::uint32_t kNone = 0;

// One table row: the fields up to bAutoRepeat build the QKeyEvent handed to KeyMessageOf, and the
// last four are what it and CapturedKeyCode must return.
struct KeyCase {
    const char* szName;
    QEvent::Type type;
    int nQtKey;
    Qt::KeyboardModifiers modifiers;
    // An Xkb keycode from Xkb(), or 0 for a synthetic event; then the scan code comes from Qt's
    // key and the keypad flag, so Home with kPad gives 0x00470001 and without it 0x01470001.
    std::uint32_t nNativeScanCode;
    // Passed to QKeyEvent as its native virtual key; 0 in the NoScan rows unless they need it to
    // tell a right-hand modifier from the left one.
    std::uint32_t nKeySymbol;
    // On a press it sets the previous-state bit, 0x401E0001 for a held A; on a release the row
    // expects no message at all.
    bool bAutoRepeat;
    std::uint32_t msg;  // 0: no message
    // The virtual-key code follows the key's place, not its shifted character: ShiftDigit1 gives
    // '1' and Colon the same 0xBA as Semicolon.
    std::uintptr_t wParam;
    // Repeat count 1 in bits 0 to 15, scan code in bits 16 to 23, extended bit 24, Alt context bit
    // 29, previous state 30, transition 31: Left is 0x4B with bit 24, giving 0x014B0001.
    std::uint32_t nLParam;
    // Differs from wParam in these rows only for right-hand Shift, Ctrl and Alt, which become
    // 0xA1, 0xA3 and 0xA5 once the side in lParam is read.
    std::uint32_t nCaptured;  // what key capture stores
};

constexpr QEvent::Type kDown = QEvent::KeyPress;
constexpr QEvent::Type kUp = QEvent::KeyRelease;
const Qt::KeyboardModifiers kNoMods = Qt::NoModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Test output names the row.
void PrintTo(const KeyCase& row, std::ostream* pOut) { *pOut << row.szName; }

// Each KeyCase row from the instantiation below runs EventToMessage once.
class KeyMappingTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMappingTest, EventToMessage) {
    const KeyCase& c = GetParam();
    // The native modifiers are 0 and the repeat count keeps QKeyEvent's default of 1, which is the
    // low word of every expected lParam; Shift, Alt and the keypad flag arrive only through the Qt
    // modifiers.
    const QKeyEvent event(c.type, c.nQtKey, c.modifiers, c.nNativeScanCode, c.nKeySymbol, 0,
                          QString(), c.bAutoRepeat);
    // Returns an optional: empty for events that yield no key message, such as a repeat's release
    // or a Qt key it has no code for.
    const auto message = KeyMessageOf(event);
    // Rows with no message check only that, so their wParam, lParam and captured fields are left
    // 0.
    if (c.msg == 0) {
        EXPECT_FALSE(message.has_value());
        return;
    }
    // ASSERT, not EXPECT: the checks below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->msg, c.msg);
    EXPECT_EQ(message->wParam, c.wParam);
    // The expectation is zero-extended from 32 bits, so a release such as 0xC01E0001 passes only
    // if lParam holds it as a positive value; the hex after << is printed on failure.
    EXPECT_EQ(std::uint64_t(message->lParam), std::uint64_t(c.nLParam)) << std::hex << message->lParam;
    // The captured code is worked out from the message just produced, so it checks that the side
    // of a modifier survives in wParam and lParam together.
    EXPECT_EQ(CapturedKeyCode(message->wParam, message->lParam), c.nCaptured);
}

// Each row becomes a test named by szName through the closing lambda. Below evdev 89 these rows
// use the evdev number itself as scan code, so Xkb(30) puts 0x1E in bits 16 to 23; higher numbers
// give other codes, such as evdev 103 for Up becoming 0x48 with the extended bit, 0x01480001. Alt
// context adds 0x20000000, so LeftAlt is 0x20380001 and RightAlt 0x21380001; a release adds
// 0xC0000000, so AltReleased is 0xE0380001.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMappingTest,
    testing::Values(
        // Letters follow the layout; a layout without Latin letters gives the US place's.
        KeyCase{"A", kDown, Qt::Key_A, kNoMods, Xkb(30), 'a', false, WM_KEYDOWN, 'A', 0x001E0001, 'A'},
        KeyCase{"ShiftA", kDown, Qt::Key_A, kShift, Xkb(30), 'A', false, WM_KEYDOWN, 'A', 0x001E0001, 'A'},
        KeyCase{"AOnTheUsQPlace", kDown, Qt::Key_A, kNoMods, Xkb(16), 'a', false, WM_KEYDOWN, 'A', 0x00100001, 'A'},
        KeyCase{"CyrillicOnTheUsFPlace", kDown, 0x0410, kNoMods, Xkb(33), 0x6C1, false, WM_KEYDOWN, 'F', 0x00210001, 'F'},
        KeyCase{"Z", kDown, Qt::Key_Z, kNoMods, Xkb(44), 'z', false, WM_KEYDOWN, 'Z', 0x002C0001, 'Z'},
        // Digits by place, shifted or not.
        KeyCase{"Digit1", kDown, Qt::Key_1, kNoMods, Xkb(2), '1', false, WM_KEYDOWN, '1', 0x00020001, '1'},
        KeyCase{"ShiftDigit1", kDown, Qt::Key_Exclam, kShift, Xkb(2), '!', false, WM_KEYDOWN, '1', 0x00020001, '1'},
        KeyCase{"Digit0", kDown, Qt::Key_0, kNoMods, Xkb(11), '0', false, WM_KEYDOWN, '0', 0x000B0001, '0'},
        // Function keys; F10 is a system key.
        KeyCase{"F1", kDown, Qt::Key_F1, kNoMods, Xkb(59), 0xFFBE, false, WM_KEYDOWN, 0x70, 0x003B0001, 0x70},
        KeyCase{"F10", kDown, Qt::Key_F10, kNoMods, Xkb(68), 0xFFC7, false, WM_SYSKEYDOWN, 0x79, 0x00440001, 0x79},
        KeyCase{"F11", kDown, Qt::Key_F11, kNoMods, Xkb(87), 0xFFC8, false, WM_KEYDOWN, 0x7A, 0x00570001, 0x7A},
        KeyCase{"F12", kDown, Qt::Key_F12, kNoMods, Xkb(88), 0xFFC9, false, WM_KEYDOWN, 0x7B, 0x00580001, 0x7B},
        // The keypad: digits with Num Lock on, navigation with it off, same scan codes.
        KeyCase{"Keypad1", kDown, Qt::Key_1, kPad, Xkb(79), 0xFFB1, false, WM_KEYDOWN, 0x61, 0x004F0001, 0x61},
        KeyCase{"Keypad1NumLockOff", kDown, Qt::Key_End, kPad, Xkb(79), 0xFF9C, false, WM_KEYDOWN, 0x23, 0x004F0001, 0x23},
        KeyCase{"Keypad5NumLockOff", kDown, Qt::Key_Clear, kPad, Xkb(76), 0xFF9D, false, WM_KEYDOWN, 0x0C, 0x004C0001, 0x0C},
        KeyCase{"Keypad0", kDown, Qt::Key_0, kPad, Xkb(82), 0xFFB0, false, WM_KEYDOWN, 0x60, 0x00520001, 0x60},
        KeyCase{"KeypadDecimal", kDown, Qt::Key_Period, kPad, Xkb(83), 0xFFAE, false, WM_KEYDOWN, 0x6E, 0x00530001, 0x6E},
        KeyCase{"KeypadMultiply", kDown, Qt::Key_Asterisk, kPad, Xkb(55), 0xFFAA, false, WM_KEYDOWN, 0x6A, 0x00370001, 0x6A},
        KeyCase{"KeypadMinus", kDown, Qt::Key_Minus, kPad, Xkb(74), 0xFFAD, false, WM_KEYDOWN, 0x6D, 0x004A0001, 0x6D},
        KeyCase{"KeypadPlus", kDown, Qt::Key_Plus, kPad, Xkb(78), 0xFFAB, false, WM_KEYDOWN, 0x6B, 0x004E0001, 0x6B},
        KeyCase{"KeypadDivide", kDown, Qt::Key_Slash, kPad, Xkb(98), 0xFFAF, false, WM_KEYDOWN, 0x6F, 0x01350001, 0x6F},
        KeyCase{"KeypadEnter", kDown, Qt::Key_Enter, kPad, Xkb(96), 0xFF8D, false, WM_KEYDOWN, 0x0D, 0x011C0001, 0x0D},
        // The arrow block and its neighbours carry the extended bit.
        KeyCase{"Up", kDown, Qt::Key_Up, kNoMods, Xkb(103), 0xFF52, false, WM_KEYDOWN, 0x26, 0x01480001, 0x26},
        KeyCase{"Left", kDown, Qt::Key_Left, kNoMods, Xkb(105), 0xFF51, false, WM_KEYDOWN, 0x25, 0x014B0001, 0x25},
        KeyCase{"Down", kDown, Qt::Key_Down, kNoMods, Xkb(108), 0xFF54, false, WM_KEYDOWN, 0x28, 0x01500001, 0x28},
        KeyCase{"Right", kDown, Qt::Key_Right, kNoMods, Xkb(106), 0xFF53, false, WM_KEYDOWN, 0x27, 0x014D0001, 0x27},
        KeyCase{"Home", kDown, Qt::Key_Home, kNoMods, Xkb(102), 0xFF50, false, WM_KEYDOWN, 0x24, 0x01470001, 0x24},
        KeyCase{"Delete", kDown, Qt::Key_Delete, kNoMods, Xkb(111), 0xFFFF, false, WM_KEYDOWN, 0x2E, 0x01530001, 0x2E},
        KeyCase{"PageDown", kDown, Qt::Key_PageDown, kNoMods, Xkb(109), 0xFF56, false, WM_KEYDOWN, 0x22, 0x01510001, 0x22},
        // Modifiers: one code for both sides in wParam; the side in the extended bit
        // (Ctrl, Alt) or the scan code (Shift: 0x36 has bit 20 of lParam set, 0x2A not).
        KeyCase{"LeftShift", kDown, Qt::Key_Shift, kNoMods, Xkb(42), 0xFFE1, false, WM_KEYDOWN, 0x10, 0x002A0001, 0x10},
        KeyCase{"RightShift", kDown, Qt::Key_Shift, kNoMods, Xkb(54), 0xFFE2, false, WM_KEYDOWN, 0x10, 0x00360001, 0xA1},
        KeyCase{"LeftCtrl", kDown, Qt::Key_Control, kNoMods, Xkb(29), 0xFFE3, false, WM_KEYDOWN, 0x11, 0x001D0001, 0x11},
        KeyCase{"RightCtrl", kDown, Qt::Key_Control, kNoMods, Xkb(97), 0xFFE4, false, WM_KEYDOWN, 0x11, 0x011D0001, 0xA3},
        KeyCase{"LeftAlt", kDown, Qt::Key_Alt, kNoMods, Xkb(56), 0xFFE9, false, WM_SYSKEYDOWN, 0x12, 0x20380001, 0x12},
        KeyCase{"RightAlt", kDown, Qt::Key_Alt, kNoMods, Xkb(100), 0xFFEA, false, WM_SYSKEYDOWN, 0x12, 0x21380001, 0xA5},
        KeyCase{"AltGr", kDown, Qt::Key_AltGr, kNoMods, Xkb(100), 0xFE03, false, WM_SYSKEYDOWN, 0x12, 0x21380001, 0xA5},
        KeyCase{"LeftWin", kDown, Qt::Key_Super_L, kNoMods, Xkb(125), 0xFFEB, false, WM_KEYDOWN, 0x5B, 0x015B0001, 0x5B},
        KeyCase{"RightWin", kDown, Qt::Key_Super_R, kNoMods, Xkb(126), 0xFFEC, false, WM_KEYDOWN, 0x5C, 0x015C0001, 0x5C},
        KeyCase{"Menu", kDown, Qt::Key_Menu, kNoMods, Xkb(127), 0xFF67, false, WM_KEYDOWN, 0x5D, 0x015D0001, 0x5D},
        // Punctuation by place: the US layout's OEM codes.
        KeyCase{"Semicolon", kDown, Qt::Key_Semicolon, kNoMods, Xkb(39), ';', false, WM_KEYDOWN, 0xBA, 0x00270001, 0xBA},
        KeyCase{"Colon", kDown, Qt::Key_Colon, kShift, Xkb(39), ':', false, WM_KEYDOWN, 0xBA, 0x00270001, 0xBA},
        KeyCase{"Equal", kDown, Qt::Key_Equal, kNoMods, Xkb(13), '=', false, WM_KEYDOWN, 0xBB, 0x000D0001, 0xBB},
        KeyCase{"Comma", kDown, Qt::Key_Comma, kNoMods, Xkb(51), ',', false, WM_KEYDOWN, 0xBC, 0x00330001, 0xBC},
        KeyCase{"Minus", kDown, Qt::Key_Minus, kNoMods, Xkb(12), '-', false, WM_KEYDOWN, 0xBD, 0x000C0001, 0xBD},
        KeyCase{"Period", kDown, Qt::Key_Period, kNoMods, Xkb(52), '.', false, WM_KEYDOWN, 0xBE, 0x00340001, 0xBE},
        KeyCase{"Slash", kDown, Qt::Key_Slash, kNoMods, Xkb(53), '/', false, WM_KEYDOWN, 0xBF, 0x00350001, 0xBF},
        KeyCase{"Grave", kDown, Qt::Key_QuoteLeft, kNoMods, Xkb(41), '`', false, WM_KEYDOWN, 0xC0, 0x00290001, 0xC0},
        KeyCase{"BracketLeft", kDown, Qt::Key_BracketLeft, kNoMods, Xkb(26), '[', false, WM_KEYDOWN, 0xDB, 0x001A0001, 0xDB},
        KeyCase{"Backslash", kDown, Qt::Key_Backslash, kNoMods, Xkb(43), '\\', false, WM_KEYDOWN, 0xDC, 0x002B0001, 0xDC},
        KeyCase{"BracketRight", kDown, Qt::Key_BracketRight, kNoMods, Xkb(27), ']', false, WM_KEYDOWN, 0xDD, 0x001B0001, 0xDD},
        KeyCase{"Apostrophe", kDown, Qt::Key_Apostrophe, kNoMods, Xkb(40), '\'', false, WM_KEYDOWN, 0xDE, 0x00280001, 0xDE},
        KeyCase{"KeyBesideLeftShift", kDown, Qt::Key_Less, kNoMods, Xkb(86), '<', false, WM_KEYDOWN, 0xE2, 0x00560001, 0xE2},
        // Odd ones: Pause and Num Lock share 0x45, told apart by the extended bit.
        KeyCase{"Escape", kDown, Qt::Key_Escape, kNoMods, Xkb(1), 0xFF1B, false, WM_KEYDOWN, 0x1B, 0x00010001, 0x1B},
        KeyCase{"Enter", kDown, Qt::Key_Return, kNoMods, Xkb(28), 0xFF0D, false, WM_KEYDOWN, 0x0D, 0x001C0001, 0x0D},
        KeyCase{"Space", kDown, Qt::Key_Space, kNoMods, Xkb(57), ' ', false, WM_KEYDOWN, 0x20, 0x00390001, 0x20},
        KeyCase{"Pause", kDown, Qt::Key_Pause, kNoMods, Xkb(119), 0xFF13, false, WM_KEYDOWN, 0x13, 0x00450001, 0x13},
        KeyCase{"NumLock", kDown, Qt::Key_NumLock, kNoMods, Xkb(69), 0xFF7F, false, WM_KEYDOWN, 0x90, 0x01450001, 0x90},
        KeyCase{"PrintScreen", kDown, Qt::Key_Print, kNoMods, Xkb(99), 0xFF61, false, WM_KEYDOWN, 0x2C, 0x01370001, 0x2C},
        // Alt makes system keys (with the Alt context bit) unless Ctrl is held too.
        KeyCase{"AltA", kDown, Qt::Key_A, kAlt, Xkb(30), 'a', false, WM_SYSKEYDOWN, 'A', 0x201E0001, 'A'},
        KeyCase{"CtrlAltA", kDown, Qt::Key_A, kAlt | Qt::ControlModifier, Xkb(30), 'a', false, WM_KEYDOWN, 'A', 0x001E0001, 'A'},
        KeyCase{"AltReleased", kUp, Qt::Key_Alt, kAlt, Xkb(56), 0xFFE9, false, WM_SYSKEYUP, 0x12, 0xE0380001, 0x12},
        KeyCase{"RightCtrlReleased", kUp, Qt::Key_Control, Qt::ControlModifier, Xkb(97), 0xFFE4, false, WM_KEYUP, 0x11, 0xC11D0001, 0xA3},
        // Releases set the previous-state and transition bits; a held key repeats its
        // press with the previous-state bit, and the releases in between are dropped.
        KeyCase{"AReleased", kUp, Qt::Key_A, kNoMods, Xkb(30), 'a', false, WM_KEYUP, 'A', 0xC01E0001, 'A'},
        KeyCase{"ARepeated", kDown, Qt::Key_A, kNoMods, Xkb(30), 'a', true, WM_KEYDOWN, 'A', 0x401E0001, 'A'},
        KeyCase{"ARepeatRelease", kUp, Qt::Key_A, kNoMods, Xkb(30), 'a', true, kNone, 0, 0, 0},
        // Without a scan code (synthetic events): Qt's key, the side from the key symbol,
        // the scan code of the key's usual place; an unknown side is the left one.
        KeyCase{"NoScanA", kDown, Qt::Key_A, kNoMods, 0, 0, false, WM_KEYDOWN, 'A', 0x001E0001, 'A'},
        KeyCase{"NoScanF5", kDown, Qt::Key_F5, kNoMods, 0, 0, false, WM_KEYDOWN, 0x74, 0x003F0001, 0x74},
        KeyCase{"NoScanCtrl", kDown, Qt::Key_Control, kNoMods, 0, 0, false, WM_KEYDOWN, 0x11, 0x001D0001, 0x11},
        KeyCase{"NoScanRightCtrl", kDown, Qt::Key_Control, kNoMods, 0, 0xFFE4, false, WM_KEYDOWN, 0x11, 0x011D0001, 0xA3},
        KeyCase{"NoScanRightShift", kDown, Qt::Key_Shift, kNoMods, 0, 0xFFE2, false, WM_KEYDOWN, 0x10, 0x00360001, 0xA1},
        KeyCase{"NoScanRightAlt", kDown, Qt::Key_Alt, kNoMods, 0, 0xFFEA, false, WM_SYSKEYDOWN, 0x12, 0x21380001, 0xA5},
        KeyCase{"NoScanShiftedDigit", kDown, Qt::Key_At, kShift, 0, 0, false, WM_KEYDOWN, '2', 0x00030001, '2'},
        KeyCase{"NoScanKeypad5", kDown, Qt::Key_5, kPad, 0, 0, false, WM_KEYDOWN, 0x65, 0x004C0001, 0x65},
        KeyCase{"NoScanKeypadHome", kDown, Qt::Key_Home, kPad, 0, 0, false, WM_KEYDOWN, 0x24, 0x00470001, 0x24},
        KeyCase{"NoScanHome", kDown, Qt::Key_Home, kNoMods, 0, 0, false, WM_KEYDOWN, 0x24, 0x01470001, 0x24},
        KeyCase{"NoScanKeypadEnter", kDown, Qt::Key_Enter, kPad, 0, 0, false, WM_KEYDOWN, 0x0D, 0x011C0001, 0x0D},
        KeyCase{"NoScanKeypadPlus", kDown, Qt::Key_Plus, kPad, 0, 0, false, WM_KEYDOWN, 0x6B, 0x004E0001, 0x6B},
        KeyCase{"NoScanPlus", kDown, Qt::Key_Plus, kShift, 0, 0, false, WM_KEYDOWN, 0xBB, 0x000D0001, 0xBB},
        KeyCase{"NoScanUnknownKey", kDown, Qt::Key_Launch0, kNoMods, 0, 0, false, kNone, 0, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& row) { return row.param.szName; });

// KeyStrokeOf also gives a sided code for the left keys: left Shift is 0xA0 here, while
// CapturedKeyCode in the table keeps it at 0x10.
TEST(KeyStroke, TellsTheSideOfEveryModifier) {
    // One modifier place: the Qt key, the raw evdev number of one side and the sided code expected
    // for it.
    struct Side {
        int nQtKey;
        std::uint32_t nEvdev;
        std::uint32_t nSidedVk;
    };
    // Both Meta places give the same codes as the LeftWin and RightWin rows' wParam, 0x5B and
    // 0x5C, rather than a code from the 0xA0 range.
    for (const Side& s : {Side{Qt::Key_Shift, 42, 0xA0}, Side{Qt::Key_Shift, 54, 0xA1},
                          Side{Qt::Key_Control, 29, 0xA2}, Side{Qt::Key_Control, 97, 0xA3},
                          Side{Qt::Key_Alt, 56, 0xA4}, Side{Qt::Key_Alt, 100, 0xA5},
                          Side{Qt::Key_Meta, 125, 0x5B}, Side{Qt::Key_Meta, 126, 0x5C}}) {
        // No key symbol is given, so the side can come only from the scan code; Xkb turns the
        // stored evdev number into that scan code.
        const QKeyEvent event(QEvent::KeyPress, s.nQtKey, Qt::NoModifier, Xkb(s.nEvdev), 0, 0);
        // The loop is not parameterised, so the evdev number in the message names the failing
        // place.
        EXPECT_EQ(KeyStrokeOf(event).nSidedVk, s.nSidedVk) << "evdev " << s.nEvdev;
    }
}

}  // namespace
}  // namespace pexon
