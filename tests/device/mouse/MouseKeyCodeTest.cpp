// Button functions turned into the mouse's 32-bit key codes, worked out by hand.
#include "MouseTestSupport.h"
#include "device/mouse/MouseKeyCode.h"
#include "keys/HidUsage.h"
#include "macro/MacroList.h"

namespace pexon::test {
namespace {

class MouseKeyCodeTest : public MouseCatalogueTest {};

// Builds a key-combination entry. In the expected codes below, the low byte is 0x60, then the
// modifier byte, then the HID usages of key1 and key2, so Ctrl+Shift (0x03) with A and B gives
// 0x05040360.
KeyEntry Key(uint8_t modifiers, uint8_t key1, uint8_t key2) {
    KeyEntry e = Function(kKindKey, kKeyComboWithModifier);
    e.bModifier = modifiers, e.key1 = key1, e.key2 = key2;
    return e;
}

// The entry is taken by value, so the base entry built by Function is returned with only its
// parameter word changed.
KeyEntry WithParam(KeyEntry e, uint32_t param) {
    e.dwParam = param;
    return e;
}

TEST_F(MouseKeyCodeTest, FunctionsTheMouseHasACodeFor) {
    struct Case {
        KeyEntry entry;
        uint32_t code;
    };
    // The expected codes keep the function's family in the low byte. Media codes put the consumer
    // bit mask eight bits up (play/pause bit 3 gives 0x870). Fire packs count, interval and usage
    // above 0x20 (0x00A01405 gives 0x0514E120). DPI lock puts the step above 0x8040 (3 gives
    // 0x8340, and 22, past 21 steps, gives 0x8040).
    const Case cases[] = {
        {Function(kKindMouseButton, kMouseLeftClick), 0xF010},
        {Function(kKindMouseButton, kMouseMiddleClick), 0xF210},
        {Function(kKindMouseButton, kMouseRightClick), 0xF110},
        {Function(kKindMouseButton, kMouseForward), 0xF410},
        {Function(kKindMouseButton, kMouseBack), 0xF310},
        {Function(kKindMouseButton, kMouseDoubleClick), 0x0232F020},
        {Function(kKindMouseButton, kMouseThreeClick), 0x130},
        // Ctrl+Shift with A (usage 4) and B (usage 5).
        {Key(0x03, 'A', 'B'), 0x05040360},
        {Key(0x00, 'A', 0), 0x00040060},
        {Function(kKindMedia, kMediaPlayPause), 0x870},          // usage 0xCD, bit 3
        {Function(kKindMedia, kMediaVolumeDown), 0x8070},        // usage 0xEA, bit 7
        {Function(kKindLaunch, kMediaMail), 0x100070},           // usage 0x18A
        {Function(kKindMedia, kMediaBrowserFavourites), 0x40000070},
        {Function(kKindSpecial, kSpecialThreeClick), 0x130},
        {Function(kKindSpecial, kSpecialKeyOff), 0x150},
        // Fire: count 5, interval 20, left shift (160) as its usage 0xE1.
        {WithParam(Function(kKindSpecial, kSpecialFire), 0x00A01405), 0x0514E120},
        {WithParam(Function(kKindSpecial, kSpecialFire), 0x00411405), 0x05140420},  // 'A'
        {WithParam(Function(kKindSpecial, kSpecialFire), 0x00F30102), 0x0201F320},  // mouse forward as is
        {WithParam(Function(kKindSpecial, kSpecialDpiLock), 3), 0x8340},
        {WithParam(Function(kKindSpecial, kSpecialDpiLock), 22), 0x8040},  // past the 21 steps
        {Function(kKindSpecial, kSpecialRgb), 0x250},
        {Function(kKindSpecial, kSpecialDpiUp), 0x2040},
        {Function(kKindSpecial, kSpecialDpiDown), 0x4040},
        {Function(kKindSpecial, kSpecialDpiCycle), 0x40},
        {Function(kKindSpecial, kSpecialModeSwitch), 0x650},
        {Function(kKindSpecial, kSpecialMouse172), 0x450},
        {WithParam(Function(kKindSpecial, kSpecialMouse173), 0x12345678), 0x12345670},
        {Function(kKindSpecial, kSpecialRgbSwitch), 0x750},
    };
    for (const Case& c : cases) {
        // No macro list is needed because no case is a macro; 0x3360 is the sensor the fixture
        // sets up.
        const auto code = MouseKeyCode(c.entry, nullptr, 0x3360);
        ASSERT_TRUE(code.has_value()) << std::hex << c.entry.funid;
        EXPECT_EQ(*code, c.code) << std::hex << c.entry.funid;
    }
}

TEST_F(MouseKeyCodeTest, FunctionsWithoutACode) {
    const KeyEntry none[] = {
        Function(kKindMouseButton, 16),       Function(kKindMedia, 41),
        Function(kKindLaunch, kMediaMenuEntry), Function(kKindSpecial, kSpecialShift),
        Function(kKindSpecial, kSpecialSpeedUp), Function(kKindRaw, 5),
        Function(7, 1),
    };
    // Each entry must give an empty optional rather than a zero code: an unknown button value, a
    // media value past the table, a launch menu entry, the shift and speed-up specials, a raw kind
    // and an unknown kind 7.
    for (const KeyEntry& e : none) EXPECT_FALSE(MouseKeyCode(e, nullptr, 0x3360).has_value()) << std::hex << e.funid;
}

TEST_F(MouseKeyCodeTest, MacroCodeFollowsTheLoopMode) {
    MacroList macros;
    const uint32_t loop[] = {0, 1, 2, 7};
    // Loop modes 0, 1 and 2 set bits 8, 9 and 10 above the 0x90 low byte; mode 7 sets none and
    // gives 0x090.
    const uint32_t code[] = {0x190, 0x290, 0x490, 0x090};
    for (uint32_t i = 0; i < 4; ++i) macros.Add(MakeMacro(0x100 + i, loop[i], {{'A', 1, 10}}));
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(MouseKeyCode(MacroKey(0x100 + i), &macros, 0x3360), code[i]);

    // An id missing from the list yields no code and logs the id in hex.
    EXPECT_FALSE(MouseKeyCode(MacroKey(0x999), &macros, 0x3360).has_value());
    EXPECT_TRUE(Logged("keyinfo_to_hardware_code can't find macro id 0x999"));
}

TEST_F(MouseKeyCodeTest, EveryConsumerUsageHasItsOwnBit) {
    uint32_t seen = 0;
    // Eighteen consumer values, 33..40 and 48..57, must each map to a one-bit mask that no earlier
    // value used.
    for (uint32_t value : {33u, 34u, 35u, 36u, 37u, 38u, 39u, 40u, 48u, 49u, 50u, 51u, 52u, 53u, 54u, 55u, 56u, 57u}) {
        const auto mask = MouseConsumerMask(ConsumerUsageOf(value));
        ASSERT_TRUE(mask.has_value()) << value;
        // Clearing the lowest set bit leaves zero for a single-bit mask.
        EXPECT_EQ(*mask & (*mask - 1), 0u) << value;  // one bit
        EXPECT_EQ(seen & *mask, 0u) << value;
        seen |= *mask;
    }
    EXPECT_FALSE(MouseConsumerMask(0x20).has_value());
}

}  // namespace
}  // namespace pexon::test
