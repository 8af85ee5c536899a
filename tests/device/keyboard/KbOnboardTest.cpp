// On-board profiles, against bytes worked out by hand.
#include <gtest/gtest.h>

#include <array>

#include "device/keyboard/KbOnboard.h"
#include "tests/device/keyboard/KbTestSupport.h"

namespace pexon {
namespace {

constexpr int kEffectNum = 14;  // the game-group effect is mode 12

class KbOnboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb = std::make_unique<ProfileKeyboard>();
        out.fill(0xEE);  // what the keyboard sent
    }
    std::span<uint8_t, kOnboardProfileBytes> Out() { return out; }

    std::unique_ptr<ProfileKeyboard> kb;
    std::array<uint8_t, kOnboardProfileBytes> out;
};

TEST_F(KbOnboardTest, FillsEffectLevelsColoursAndExtraColours) {
    kb->curLedMode = 2;
    LedMode& mode = kb->ledModes[2];
    mode.speed = 3;
    mode.brightness = 0x104;  // only the low byte goes out
    mode.direction = 2;       // colour flag in bit 7 of the speed byte
    mode.option = 5;
    kb->ledModes[0].colourIndex = 1;
    kb->ledModes[0].colour[1] = 0x00112233;
    kb->ledModes[12].colour[0] = 0x00ABCDEF;
    kb->ledModes[13].colour[0] = 0x00777777;  // beyond the modes the keyboard keeps
    kb->group1Colour = 0x00010203;
    kb->group3Colour = 0x00040506;

    FillOnboardProfile(*kb, kEffectNum, Out());

    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 0xEE);
    EXPECT_EQ(out[2], 0xEE);
    EXPECT_EQ(out[3], 0xEE);
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[5], 0x04);
    EXPECT_EQ(out[6], 0x83);
    EXPECT_EQ((std::array{out[7], out[8], out[9]}), (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
    EXPECT_EQ((std::array{out[10], out[11], out[12]}), (std::array<uint8_t, 3>{0, 0, 0}));  // mode 1, colour 0 black
    EXPECT_EQ((std::array{out[43], out[44], out[45]}), (std::array<uint8_t, 3>{0xAB, 0xCD, 0xEF}));
    for (size_t b = 46; b < 58; ++b) EXPECT_EQ(out[b], 0xEE) << "byte " << b;
    EXPECT_EQ((std::array{out[58], out[59], out[60]}), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ((std::array{out[61], out[62], out[63]}), (std::array<uint8_t, 3>{4, 5, 6}));
}

TEST_F(KbOnboardTest, EffectCodeByModeAndGameGroup) {
    struct Case {
        uint32_t mode;
        uint16_t group;
        uint32_t direction;
        uint8_t effect;
        uint8_t speedByte;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0x00},
        {4, 0, 1, 5, 0x80},   // mode 4 marks its colour flag with direction 1
        {4, 0, 2, 5, 0x00},
        {13, 0, 2, 14, 0x80},
        {14, 0, 0, 14, 0x00},  // mode 14 keeps its own number
        {12, 0, 0, 0x0F, 0x00},
        {12, 1, 0, 0x12, 0x00},
        {12, 2, 0, 0x10, 0x00},
        {12, 3, 0, 0x13, 0x00},
        {12, 4, 0, 0x11, 0x00},
    };
    for (const Case& c : cases) {
        SetUp();
        kb->curLedMode = c.mode;
        kb->curGameGroup = c.group;
        kb->ledModes[c.mode].direction = c.direction;
        FillOnboardProfile(*kb, kEffectNum, Out());
        EXPECT_EQ(out[0], c.effect) << "mode " << c.mode << " group " << c.group;
        EXPECT_EQ(out[6], c.speedByte) << "mode " << c.mode;
    }
}

TEST_F(KbOnboardTest, DamagedValuesKeepTheKeyboardsBytes) {
    kbtest::CaptureLogAndBoxes capture;
    kb->curLedMode = 40;             // beyond the 18 modes of the record
    kb->ledModes[0].colourIndex = 9;  // beyond the 7 colour slots
    FillOnboardProfile(*kb, 30, Out());  // more effects than the profile has colour bytes for
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(out[6], 0xEE);
    EXPECT_EQ(out[7], 0xEE);
    EXPECT_EQ(out[10], 0);                    // mode 1 still goes out
    EXPECT_EQ(out[55], 0);                    // mode 16, the last that fits
    EXPECT_EQ(out[58], 0);                    // the extra colours are not overrun
    EXPECT_TRUE(capture.Logged("curLedMode=40"));
    EXPECT_TRUE(capture.Logged("colourIndex=9"));

    SetUp();
    kb->curLedMode = 12;
    kb->curGameGroup = 7;
    FillOnboardProfile(*kb, kEffectNum, Out());
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_TRUE(capture.Logged("curGameGroup=7"));
}

}  // namespace
}  // namespace pexon
