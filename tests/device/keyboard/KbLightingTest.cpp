// Game-group colour pages, against plane bytes worked out by hand.
#include <gtest/gtest.h>

#include <memory>

#include "device/keyboard/KbLighting.h"
#include "tests/device/keyboard/KbTestSupport.h"

namespace pexon {
namespace {

using namespace kbtest;

class KbLightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb = std::make_unique<ProfileKeyboard>();
        cat = std::make_unique<KeyboardVars>();
    }
    // Layout entry e: the key at matrix index `matrix` lights LED `led`.
    void Pair(size_t e, int32_t matrix, int32_t led, bool defined = true) {
        cat->keys[e] = defined ? Key('A') : KeyEntry{};
        cat->keys[e].nMatrixIndex = matrix;
        cat->leds[e].nMatrixIndex = led;
        cat->nLedCount = std::max(cat->nLedCount, int32_t(e + 1));
    }
    static std::array<uint8_t, 3> LedOf(const KbLedPage& page, size_t set, size_t led) {
        const size_t base = set * kKbColourSetBytes;
        return {page[base + led], page[base + kKbLeds + led], page[base + 2 * kKbLeds + led]};
    }

    std::unique_ptr<ProfileKeyboard> kb;
    std::unique_ptr<KeyboardVars> cat;
};

TEST_F(KbLightingTest, PlanesCarryTheColourBytesAtTheLedIndex) {
    Pair(0, 3, 10);
    Pair(1, 4, 35);
    Pair(2, 6, 11, false);  // a layout entry without a key stays dark
    Pair(3, 5, 140);        // no such LED
    kb->groupColours[0][3] = 0x00102030;
    kb->groupColours[0][4] = 0x00A0B0C0;
    kb->groupColours[0][6] = 0x00FFFFFF;
    kb->groupColours[0][5] = 0x00FFFFFF;
    kb->groupColours[2][3] = 0x00050607;
    kb->groupColours[4][3] = 0x00010203;
    kb->groupColours[6][4] = 0x00090807;

    CaptureLogAndBoxes capture;
    const KbLedPage page0 = BuildLedPage(*kb, 0, *cat);
    const KbLedPage page1 = BuildLedPage(*kb, 1, *cat);

    // Planes: bits 23..16, 15..8, 7..0 of the 0x00BBGGRR colour.
    EXPECT_EQ(LedOf(page0, 0, 10), (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));
    // LEDs 35, 57 and 100 sit under one key and light together.
    for (size_t led : {35, 57, 100}) EXPECT_EQ(LedOf(page0, 0, led), (std::array<uint8_t, 3>{0xA0, 0xB0, 0xC0}));
    EXPECT_EQ(LedOf(page0, 0, 11), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(LedOf(page0, 1, 10), (std::array<uint8_t, 3>{0x05, 0x06, 0x07}));  // set 2
    EXPECT_EQ(LedOf(page1, 0, 10), (std::array<uint8_t, 3>{0x01, 0x02, 0x03}));  // set 4
    for (size_t led : {35, 57, 100}) EXPECT_EQ(LedOf(page1, 1, led), (std::array<uint8_t, 3>{0x09, 0x08, 0x07}));  // set 6

    // Nothing else is lit.
    size_t lit = 0;
    for (uint8_t b : page0) lit += b != 0;
    EXPECT_EQ(lit, 3u * 4u + 3u);
    EXPECT_TRUE(capture.Logged("ERROR: GET Key("));
    EXPECT_TRUE(capture.Logged("MatrixInx=5)"));
}

TEST_F(KbLightingTest, KeyAtMatrixZeroIsLogged) {
    Pair(0, 0, 7);
    kb->groupColours[0][0] = MakeRgb(1, 2, 3);
    CaptureLogAndBoxes capture;
    const KbLedPage page = BuildLedPage(*kb, 0, *cat);
    EXPECT_EQ(LedOf(page, 0, 7), (std::array<uint8_t, 3>{3, 2, 1}));
    EXPECT_TRUE(capture.Logged("Led[0][0~2][007] = RGB(1, 2, 3), dwMatrixInx=0"));
}

}  // namespace
}  // namespace pexon
