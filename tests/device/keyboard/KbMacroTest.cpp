// The keyboard's macro buffers, against bytes worked out by hand.
#include <gtest/gtest.h>

#include <array>

#include "device/keyboard/KbKeyCode.h"
#include "tests/device/keyboard/KbTestSupport.h"

namespace pexon {
namespace {

using namespace kbtest;

TEST(KbMacro, ShortAndLongDelaysReleasesAndModifiers) {
    // Loop count 0 goes out as 1; 2 ms is raised to 3; 128 ms is 28 + 1 hundred; 200 ms has
    // remainder 0, sent as 3; left Shift is usage 0xE1; VK 7 has no usage and is dropped.
    const MacroRecord macro = MakeMacro(1, 0,
                                    {{'A', 1, 2}, {'A', 0, 128}, {7, 1, 10}, {160, 1, 50}, {'A', 0, 200}, {161, 0, 3}},
                                    0);
    std::array<uint8_t, 128> out;
    out.fill(0xEE);
    CaptureLogAndBoxes capture;
    const int used = KbMacroToDevice(macro, out, 128);

    const std::array<uint8_t, 24> expected{
        0x00, 0x01,                          // loops
        0x03, 0x04,                          // press A, 3 ms
        0x9C, 0x04, 0x00, 0x03, 0x00, 0x01,  // release A, 28 ms + 1 × 100
        0x32, 0xE1,                          // press left Shift, 50 ms
        0x83, 0x04, 0x00, 0x03, 0x00, 0x02,  // release A, 3 ms + 2 × 100
        0x83, 0xE1,                          // release right Shift (sent as left), 3 ms
        0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 24, out.end(), [](uint8_t b) { return b == 0; })) << "zero-padded";
    EXPECT_EQ(used, 22);
    EXPECT_TRUE(capture.Logged("StMacro_To_HdMacro: get wrong hid"));
}

TEST(KbMacro, StopsWhereTheEndMarkWouldNotFit) {
    MacroRecord macro = MakeMacro(1, 0, {}, 2);
    for (size_t i = 0; i < 70; ++i) SetMacroEventAt(macro, i, {'B', uint16_t(i % 2 == 0), 10});
    std::array<uint8_t, 128> out{};
    const int used = KbMacroToDevice(macro, out, 128);
    // Two-byte events are written at 2, 4, ..., 124; 126 and 127 stay the end mark.
    EXPECT_EQ(used, 128);
    EXPECT_EQ(out[124], 0x8A);  // event 61, a release
    EXPECT_EQ(out[125], 0x05);
    EXPECT_EQ(out[126], 0);
    EXPECT_EQ(out[127], 0);

    // A six-byte event may start no later than byte 120.
    MacroRecord longPauses = MakeMacro(2, 0, {}, 1);
    for (size_t i = 0; i < 30; ++i) SetMacroEventAt(longPauses, i, {'B', 1, 150});
    out.fill(0);
    EXPECT_EQ(KbMacroToDevice(longPauses, out, 128), 124);  // events at 2, 8, ..., 116
    EXPECT_EQ(out[116], 0x32);
    EXPECT_EQ(out[122], 0);
}

TEST(KbMacro, RefusesABufferLargerThanTheOutput) {
    const MacroRecord macro = MakeMacro(1, 0, {{'A', 1, 10}});
    std::array<uint8_t, 64> out{};
    EXPECT_EQ(KbMacroToDevice(macro, out, 128), 0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace pexon
