// Key codes of the keyboard, against the values of its code table worked out by hand.
#include <gtest/gtest.h>

#include "device/keyboard/KbKeyCode.h"
#include "tests/device/keyboard/KbTestSupport.h"

namespace pexon {
namespace {

using namespace kbtest;

// what is printed with a failing case; code is the expected keyboard code.
struct CodeCase {
    const char* what;
    KeyEntry entry;
    uint32_t code;
};

// Copies the entry with a new matrix position. The position alone decides between the main Enter
// (81, 0x28) and the keypad Enter (130, 0x58).
KeyEntry At(KeyEntry e, int32_t matrix) {
    e.nMatrixIndex = matrix;
    return e;
}

// Fire parameters: count 3 (byte 32), interval 20 (byte 33), key in byte 34.
uint32_t FireParam(uint8_t key) { return 3u | 20u << 8 | uint32_t(key) << 16; }

// Worked codes show modifiers sit in the byte above the usage: A is 0x04, Shift+A 0x0204, and
// Delete 0x4C with Ctrl+Alt is 0x054C. A right Win pressed alone gets the same code as a left Win.
TEST(KbKeyCode, FollowsTheCodeTable) {
    const CodeCase cases[] = {
        {"left click", Function(kKindMouseButton, 17), 0x070000F0},
        {"middle click", Function(kKindMouseButton, 18), 0x070000F2},
        {"right click", Function(kKindMouseButton, 19), 0x070000F1},
        {"forward", Function(kKindMouseButton, 20), 0x070000F3},
        {"back", Function(kKindMouseButton, 21), 0x070000F4},
        {"three clicks", Function(kKindMouseButton, 23), 0x130},
        {"double click has no keyboard code", Function(kKindMouseButton, 22), kNoKeyCode},
        {"Fn key", Key(kVkFn), 0x20000000},
        {"left Ctrl alone", Key(0, kModLCtrl), 0x060000E0},
        {"left Shift alone", Key(0, kModLShift), 0x060000E1},
        {"left Win alone", Key(0, kModLWin), 0x060000E3},
        {"right Win alone is sent as left Win", Key(0, kModRWin), 0x060000E3},
        {"right Ctrl alone", Key(0, kModRCtrl), 0x060000E4},
        {"right Alt alone", Key(0, kModRAlt), 0x060000E6},
        {"two modifiers without a key", Key(0, kModLCtrl | kModLShift), 0},
        {"A", Key('A'), 0x04},
        {"Shift+A", Key('A', kModLShift), 0x0204},
        {"Ctrl+Alt+Delete", Key(46, kModLCtrl | kModLAlt), 0x054C},
        {"main Enter", At(Key(13), 81), 0x28},
        {"keypad Enter", At(Key(13), 130), 0x58},
        {"play/pause", Function(kKindMedia, 34), 0x040000CD},
        {"mail as launch", Function(kKindLaunch, 48), 0x0400018A},
        {"favourites", Function(kKindMedia, 57), 0x0400022A},
        {"media value without usage", Function(kKindMedia, 41), kNoKeyCode},
        {"special three clicks", Function(kKindSpecial, 23), 0x130},
        {"key off", Function(kKindSpecial, 162), 0},
        {"fire left Shift", Function(kKindSpecial, 164, FireParam(160)), 0x0314E120},
        {"fire right Win", Function(kKindSpecial, 164, FireParam(92)), 0x0314E720},
        {"fire mouse back", Function(kKindSpecial, 164, FireParam(244)), 0x0314F420},
        {"fire A", Function(kKindSpecial, 164, FireParam('A')), 0x03140420},
        {"DPI lock", Function(kKindSpecial, 166, 5), 0x8140},
        {"lighting", Function(kKindSpecial, 167), 0x250},
        {"DPI up", Function(kKindSpecial, 168), 0x2040},
        {"DPI down", Function(kKindSpecial, 169), 0x4040},
        {"DPI cycle", Function(kKindSpecial, 170), 0x40},
        {"mode switch", Function(kKindSpecial, 171), 0x650},
        {"176", Function(kKindSpecial, 176), 0x0B000300},
        {"177", Function(kKindSpecial, 177), 0x12000300},
        {"speed up", Function(kKindSpecial, 178), 0x0D000100},
        {"speed down", Function(kKindSpecial, 179), 0x0D000200},
        {"180", Function(kKindSpecial, 180), 0x0D000300},
        {"brightness up", Function(kKindSpecial, 181), 0x0C000100},
        {"brightness down", Function(kKindSpecial, 182), 0x0C000200},
        {"183", Function(kKindSpecial, 183), 0x0C000300},
        {"mouse-only special", Function(kKindSpecial, 172), kNoKeyCode},
        {"raw", Function(kKindRaw, 0, 0x12345678), 0x12345678},
        {"nothing", KeyEntry{}, kNoKeyCode},
        {"unknown kind", Function(7, 1), kNoKeyCode},
    };
    // No macro list is passed, since no case is a macro key.
    for (const CodeCase& c : cases) EXPECT_EQ(KbKeyCode(c.entry, nullptr), c.code) << c.what;
}

// Each loop mode gives its own macro code, and a macro id that is not in the list gives kNoKeyCode
// plus a log line naming the id.
TEST(KbKeyCode, MacroCodeFollowsTheLoopModeAndAMissingMacroIsLogged) {
    MacroList macros;
    // Indexed by loop mode: macro 0x100 + mode is expected to come out as codes[mode].
    const uint32_t codes[] = {0x10000100, 0x10000500, 0x10000400, 0x10000000};
    for (uint32_t mode = 0; mode < 4; ++mode) macros.Add(MakeMacro(0x100 + mode, mode, {{'A', 1, 10}}));
    // Each macro has a single key press, so only the loop mode differs between the four.
    for (uint32_t mode = 0; mode < 4; ++mode) EXPECT_EQ(KbKeyCode(MacroKey(0x100 + mode), &macros), codes[mode]);

    CaptureLogAndBoxes capture;
    // 0x777 was never added.
    EXPECT_EQ(KbKeyCode(MacroKey(0x777), &macros), kNoKeyCode);
    EXPECT_TRUE(capture.Logged("keyinfo_to_hardware_code can't find macro id 0x777"));
}

// Key B at main-Enter position 81 with Fn slot 4, whose Fn half is Ctrl+Enter.
TEST(KbKeyCode, FnHalfBecomesAnEntryOfItsOwn) {
    // Position 81 is the main Enter's position, so an Enter there codes as 0x28, not the keypad's
    // 0x58.
    KeyEntry key = At(Key('B'), 81);
    key.nFnSlot = 4;
    SetFn(key, Key(13, kModLCtrl));
    // FnFunctionOf turns the Fn half into a standalone entry.
    const KeyEntry fn = FnFunctionOf(key);
    // The Fn half keeps the key's position, so an Enter there is still the main Enter.
    EXPECT_EQ(KbKeyCode(fn, nullptr), 0x0128u);
}

}  // namespace
}  // namespace pexon
