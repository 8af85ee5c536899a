// General data (report 4): DPI forms A, B and C and the lighting bytes, checked against
// bytes worked out by hand from the report's layout.
#include <vector>

#include "MouseTestSupport.h"
#include "device/Dev8832.h"
#include "device/mouse/MouseGeneral.h"

namespace pexon::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Both ends are inclusive: `Slice(g, 4, 19)` is 16 bytes.
Bytes Slice(const GeneralData& g, size_t from, size_t to) { return Bytes(g.begin() + from, g.begin() + to + 1); }

GeneralData AsRead() {
    GeneralData g{};
    // Byte 0 is rate code 4 with firmware nibble 1. Byte 1 is current level 2 in the high nibble
    // with count 6 in the low nibble. Byte 2 is the sensor byte with the X/Y bit clear.
    g.fill(0xEE);  // whatever the mouse sent; bytes the encoders do not own must stay so
    g[kGdRate] = 0x41;
    g[kGdLevel] = 0x26;
    g[kGdSensor] = 0x60;
    return g;
}

void SetLevel(ProfileMouse& ms, size_t i, int32_t x, int32_t y, bool disabled, ColorRef colour = 0) {
    ms.dpi[i] = {x, y, colour, disabled ? 1 : 0};
}

ProfileMouse AllLevelsOff() {
    ProfileMouse ms{};
    // Levels not set by a test stay disabled at 0 DPI, so in form A they encode as the bare off
    // bit 0x80.
    for (DpiLevel& l : ms.dpi) l.disabled = 1;
    return ms;
}

class MouseDpiTest : public MouseCatalogueTest {};

// Form A sends one byte per level: the sensor's DPI code, with 0x80 set when the level is off.
// 3200 (code 0x0A) disabled gives 0x8A.
TEST_F(MouseDpiTest, FormAPacksOneCodePerLevelWithTheOffBit) {
    ProfileMouse ms = AllLevelsOff();
    SetLevel(ms, 0, 800, 800, false);
    SetLevel(ms, 1, 1600, 1600, false);
    SetLevel(ms, 2, 3200, 3200, true);
    SetLevel(ms, 3, 5000, 5000, false);
    ms.rate[0] = 0x500;
    GeneralData g = AsRead();
    EncodeDpi(g, ms, *MouseVariantOf(8), {gVar.pSensorCfg, 0x3360, false});

    // Rate 0x500 (500 Hz) sets the high nibble to 3; the low 1 from the read report stays.
    EXPECT_EQ(g[0], 0x31);  // 500 Hz, firmware nibble kept
    EXPECT_EQ(g[1], 0x23);  // current level as read, three levels on
    EXPECT_EQ(g[2], 0x60);
    EXPECT_EQ(g[3], 0xEE);
    EXPECT_EQ(Slice(g, 4, 19), (Bytes{0x02, 0x05, 0x8A, 0x0E, 0x80, 0x80, 0x80, 0x80,
                                      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(g[20], 0xEE);
}

// Twelve of the sixteen bytes are unused, so there is room for only two levels, X then Y, and each
// half of level 2 carries the off bit (0x8A, 0x8E). The reset puts the current level at
// `defaultLevel` + 1 = 3. Rate 0x999 has no code and goes out as 500 Hz, nibble 3.
TEST_F(MouseDpiTest, FormAAfterAResetSetsTheDefaultLevelAndAnUnknownRateAs500Hz) {
    ProfileMouse ms = AllLevelsOff();
    SetLevel(ms, 0, 800, 1600, false);
    SetLevel(ms, 1, 3200, 5000, true);
    ms.xySeparate = 1;
    ms.rate[0] = 0x999;
    gVar.pSensorCfg->defaultLevel = 2;
    GeneralData g = AsRead();
    EncodeDpi(g, ms, *MouseVariantOf(3), {gVar.pSensorCfg, 0x3360, true});

    EXPECT_EQ(g[0], 0x31);
    EXPECT_EQ(g[1], 0x31);  // level 3 after the reset, one level on
    EXPECT_EQ(g[2], 0x61);  // X and Y apart
    // Six levels of two bytes, the last four bytes unused.
    EXPECT_EQ(Slice(g, 4, 19), (Bytes{0x02, 0x05, 0x8A, 0x8E, 0x80, 0x80, 0x80, 0x80,
                                      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
}

// Form B fills all sixteen bytes with eight X/Y code pairs: 500 is 0x01, 24000 is 0x15. Level 8 is
// disabled, so both its codes get 0x80 (0x88, 0x8E). The rate nibble and current level stay as
// read, while the low nibble of byte 1 becomes the seven levels on.
TEST_F(MouseDpiTest, FormBWithXyFillsBytes4To19ExactlyAndLeavesRateAndLevel) {
    ProfileMouse ms{};
    const int32_t x[8] = {500, 800, 1000, 1200, 1600, 2000, 2500, 2800};
    const int32_t y[8] = {24000, 12000, 10000, 9000, 8000, 7000, 6000, 5000};
    for (size_t i = 0; i < 8; ++i) SetLevel(ms, i, x[i], y[i], i == 7);
    ms.xySeparate = 1;
    ms.rate[0] = 0x125;
    GeneralData g = AsRead();
    EncodeDpi(g, ms, *MouseVariantOf(7), {gVar.pSensorCfg, 0x3360, true});

    EXPECT_EQ(g[0], 0x41);
    EXPECT_EQ(g[1], 0x27);
    EXPECT_EQ(g[2], 0x61);
    EXPECT_EQ(Slice(g, 4, 19), (Bytes{0x01, 0x15, 0x02, 0x14, 0x03, 0x13, 0x04, 0x12,
                                      0x05, 0x11, 0x06, 0x10, 0x07, 0x0F, 0x88, 0x8E}));
    EXPECT_EQ(g[20], 0xEE);
}

// Form C sends bare codes for every level, disabled ones included: 1600 stays 0x05 and 8000 stays
// 0x11. Off levels are marked instead in the mask at byte 52, and the count in byte 1 covers only
// the sensor section's six levels.
TEST_F(MouseDpiTest, FormCSendsBareCodesAndMasksTheSensorsLevels) {
    ProfileMouse ms = AllLevelsOff();
    SetLevel(ms, 0, 800, 800, false);
    SetLevel(ms, 1, 1600, 1600, true);
    SetLevel(ms, 2, 3200, 3200, false);
    SetLevel(ms, 3, 5000, 5000, false);
    SetLevel(ms, 4, 8000, 8000, true);
    SetLevel(ms, 5, 12000, 12000, false);
    SetLevel(ms, 6, 24000, 24000, false);  // past the sensor section's six levels
    GeneralData g = AsRead();
    EncodeDpi(g, ms, *MouseVariantOf(9), {gVar.pSensorCfg, 0x3360, false});

    EXPECT_EQ(g[0], 0x41);
    EXPECT_EQ(g[1], 0x24);  // levels 1, 3, 4, 6 of the first six
    EXPECT_EQ(g[2], 0x60);
    EXPECT_EQ(Slice(g, 4, 19), (Bytes{0x02, 0x05, 0x0A, 0x0E, 0x11, 0x14, 0x15, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // 0x12 has bits 1 and 4 set, for zero-based levels 1 and 4.
    EXPECT_EQ(g[52], 0x12);  // levels 2 and 5 off
}

// 777 DPI is not on the sensor's scale, so it sends code 0, but the level still counts as on.
TEST_F(MouseDpiTest, ADpiValueTheSensorDoesNotHaveSendsCodeZero) {
    ProfileMouse ms = AllLevelsOff();
    SetLevel(ms, 0, 777, 777, false);
    GeneralData g = AsRead();
    EncodeDpi(g, ms, *MouseVariantOf(7), {gVar.pSensorCfg, 0x3360, false});
    EXPECT_EQ(g[4], 0x00);
    EXPECT_EQ(g[1] & 0x0F, 1);
}

// An unknown sensor id leaves the profile untouched. A known one copies its default DPI as both X
// and Y, and its colours, into the first `levelCount` levels, enables them, and disables every
// later level.
TEST_F(MouseDpiTest, LevelsAreRebuiltFromTheSensorsSection) {
    SensorCfg& s = *gVar.pSensorCfg;
    s.levelCount = 3;
    const int32_t dpi[3] = {800, 1600, 3200};
    const ColorRef colour[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    std::copy(dpi, dpi + 3, s.defaultDpi);
    std::copy(colour, colour + 3, s.defaultColour);
    ProfileMouse ms{};
    for (DpiLevel& l : ms.dpi) l = {9, 9, 9, 0};
    ms.sensorId = 0x3325;

    CDev8832::LoadDpiLevels(ms, 0x9999);  // no such section: nothing changes
    EXPECT_EQ(ms.sensorId, 0x3325u);
    EXPECT_EQ(ms.dpi[0].x, 9);

    CDev8832::LoadDpiLevels(ms, 0x3360);
    EXPECT_EQ(ms.sensorId, 0x3360u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ms.dpi[i].x, dpi[i]);
        EXPECT_EQ(ms.dpi[i].y, dpi[i]);
        EXPECT_EQ(ms.dpi[i].colour, colour[i]);
        EXPECT_EQ(ms.dpi[i].disabled, 0);
    }
    for (size_t i = 3; i < 10; ++i) EXPECT_EQ(ms.dpi[i].disabled, 1) << i;
}

class MouseLightingTest : public MouseCatalogueTest {
protected:
    ProfileMouse Mode(uint32_t index) {
        ProfileMouse ms{};
        ms.curLedMode = index;
        LedMode& m = ms.ledModes[index];
        // Colour slot c gets bytes (0x10·(c+1), 0x11·(c+1), c+1), so each packed byte shows which
        // slot it came from: slot 3 gives 30 33 03.
        for (uint32_t c = 0; c < 7; ++c) m.colour[c] = MakeRgb(uint8_t(0x10 * (c + 1)), uint8_t(0x11 * (c + 1)), uint8_t(c + 1));
        return ms;
    }
};

// Byte 20 carries the effect in its high nibble (mode 0 is effect 1) and the low four bits of
// `speed` as the parameter (0x32 gives 2). Only colours whose mask bit is set are packed, back to
// back, and the rest of the 21 bytes are zeroed.
TEST_F(MouseLightingTest, ModeZeroIsEffectOneWithTheMaskedColoursPacked) {
    ProfileMouse ms = Mode(0);
    LedMode& m = ms.ledModes[0];
    m.speed = 0x32;       // parameter: low four bits
    m.direction = 3;      // colour mode 3 raises the flag of effects 1 and 9
    m.colourMask = 0x05;  // colours 1 and 3
    GeneralData g = AsRead();
    ASSERT_TRUE(EncodeLighting(g, ms, *MouseVariantOf(7)));

    EXPECT_EQ(g[20], 0x12);
    EXPECT_EQ(g[21], 0x80);
    Bytes colours(21, 0);
    colours[0] = 0x10, colours[1] = 0x11, colours[2] = 0x01;
    colours[3] = 0x30, colours[4] = 0x33, colours[5] = 0x03;
    EXPECT_EQ(Slice(g, 22, 42), colours);
}

// Byte 20's high nibble is mode + 1, except that mode 11 goes out as 0, and 13 gives 0xE. For
// effect 2 the parameter is `brightness` looked up on a scale, with 9 for a value not on it. Byte
// 21 holds either 0x80 for the effect's flag, or the number of masked colours.
TEST_F(MouseLightingTest, EffectFlagsAndParametersByMode) {
    struct Case {
        uint32_t mode;
        uint32_t speed, brightness, direction, option, mask;
        uint8_t byte20, byte21;
    };
    const Case cases[] = {
        {1, 0x3, 37, 0, 0, 0x01, 0x23, 0x00},   // effect 2: word 1 = 37 gives parameter 3
        {1, 0x3, 117, 0, 0, 0x01, 0x28, 0x00},  // 117: parameter 8
        {1, 0x3, 40, 0, 0, 0x01, 0x29, 0x00},   // not on the scale: 9
        {2, 0x4, 0, 0, 0, 0x7F, 0x34, 0x07},    // effect 3: the colour count
        {7, 0x1, 0, 0, 1, 0x03, 0x81, 0x80},    // effect 8 with its flag
        {7, 0x1, 0, 0, 0, 0x03, 0x81, 0x02},    // effect 8 without: the count
        {8, 0x2, 0, 2, 0, 0x01, 0x92, 0x00},    // effect 9, colour mode 2: no flag
        {11, 0x5, 0, 3, 0, 0x01, 0x05, 0x00},   // mode 11 is sent as effect 0
        {13, 0x6, 0, 0, 0, 0x01, 0xE6, 0x00},
    };
    for (const Case& c : cases) {
        ProfileMouse ms = Mode(c.mode);
        LedMode& m = ms.ledModes[c.mode];
        m.speed = c.speed, m.brightness = c.brightness, m.direction = c.direction, m.option = c.option;
        m.colourMask = c.mask;
        GeneralData g = AsRead();
        ASSERT_TRUE(EncodeLighting(g, ms, *MouseVariantOf(7)));
        EXPECT_EQ(g[20], c.byte20) << "mode " << c.mode;
        EXPECT_EQ(g[21], c.byte21) << "mode " << c.mode;
    }
}

TEST_F(MouseLightingTest, AllSevenColoursFillBytes22To42) {
    ProfileMouse ms = Mode(2);
    // Only seven colours are packed and byte 21 counts 7, though the mask has eight bits set.
    ms.ledModes[2].colourMask = 0xFF;  // bit 7 means nothing to a seven-colour firmware
    GeneralData g = AsRead();
    EncodeLighting(g, ms, *MouseVariantOf(7));
    Bytes colours;
    for (uint8_t c = 1; c <= 7; ++c) colours.insert(colours.end(), {uint8_t(0x10 * c), uint8_t(0x11 * c), c});
    EXPECT_EQ(Slice(g, 22, 42), colours);
    EXPECT_EQ(g[21], 7);
}

// Bytes 43–50 carry each DPI level's colour as an index into the mouse's colour list; black is 0.
// Byte 51 is 0x20 with bit 0 set from `extraLight`, and byte 52 stays as read.
TEST_F(MouseLightingTest, AjVariantsSendEightLevelColoursAndTheExtraFlag) {
    ProfileMouse ms = Mode(0);
    const ColorRef level[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x000000};
    for (size_t i = 0; i < 8; ++i) ms.dpi[i].colour = level[i];
    ms.extraLight = 1;
    GeneralData g = AsRead();
    EncodeLighting(g, ms, *MouseVariantOf(9));
    EXPECT_EQ(Slice(g, 43, 50), (Bytes{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(g[51], 0x21);
    EXPECT_EQ(g[52], 0xEE);

    ms.extraLight = 0;
    EncodeLighting(g, ms, *MouseVariantOf(5));
    EXPECT_EQ(g[51], 0x20);
}

// Firmware 8 has seven level colours in bytes 43–49 and zeroes byte 50. A colour outside the list
// goes out as 0 and is logged.
TEST_F(MouseLightingTest, Firmware8SendsSevenLevelColoursAndClearsByte50) {
    ProfileMouse ms = Mode(0);
    for (size_t i = 0; i < 8; ++i) ms.dpi[i].colour = 0x00FF00;
    ms.dpi[2].colour = 0x123456;  // a colour the mouse cannot show
    GeneralData g = AsRead();
    EncodeLighting(g, ms, *MouseVariantOf(8));
    EXPECT_EQ(Slice(g, 43, 51), (Bytes{2, 2, 0, 2, 2, 2, 2, 0, 0xEE}));
    EXPECT_TRUE(Logged("Get wrong color(123456)"));
}

// Firmware 3 walks eight mask bits; bit 7's "colour" is the low three bytes of the mask word
// itself. With mask 0x81 that packs slot 1, then 81 00 00. Bytes 49 and 50 are set (2, then 0) and
// those around them stay as read; `extraLight` turns byte 49 to 0.
TEST_F(MouseLightingTest, Firmware3WalksEightBitsAndSendsTheMaskWordAsEighthColour) {
    ProfileMouse ms = Mode(0);
    ms.ledModes[0].colourMask = 0x81;
    GeneralData g = AsRead();
    EncodeLighting(g, ms, *MouseVariantOf(3));
    Bytes colours(24, 0);
    colours[0] = 0x10, colours[1] = 0x11, colours[2] = 0x01;
    colours[3] = 0x81;  // the low three bytes of the mask word
    EXPECT_EQ(Slice(g, 22, 45), colours);
    EXPECT_EQ(Slice(g, 46, 51), (Bytes{0xEE, 0xEE, 0xEE, 2, 0, 0xEE}));

    ms.extraLight = 1;
    EncodeLighting(g, ms, *MouseVariantOf(3));
    EXPECT_EQ(g[49], 0);
}

TEST_F(MouseLightingTest, AModeIndexPastTheProfilesModesLeavesTheReportAlone) {
    ProfileMouse ms{};
    // Mode 14 is past the profile's LED modes, so encoding returns false and leaves every byte of
    // the report as read.
    ms.curLedMode = 14;
    GeneralData g = AsRead();
    const GeneralData before = g;
    EXPECT_FALSE(EncodeLighting(g, ms, *MouseVariantOf(7)));
    EXPECT_EQ(g, before);
}

class MouseIdentityTest : public MouseCatalogueTest {};

TEST_F(MouseIdentityTest, IdentityAndSensorOfTheGeneralData) {
    GeneralData g{};
    const uint8_t id[6] = {0x56, 0x58, 0x4D, 0x53, 0x07, 0x01};
    std::copy(id, id + 6, g.begin() + 52);
    // Byte 2 with the X/Y bit set still reads as sensor 0x3360.
    g[2] = 0x61;
    EXPECT_EQ(SensorOfGeneralData(g), 0x3360u);
    uint8_t psd[6] = {0x56, 0x58, 0x4D, 0x53, 0x07, 0x01};
    // Six identity bytes from byte 52 must equal `psd`; one differing byte fails the match.
    EXPECT_TRUE(IdentityMatches(g, psd, 7));
    psd[5] = 0x02;
    EXPECT_FALSE(IdentityMatches(g, psd, 7));

    // Firmware 9 reports five identity bytes from byte 53 (byte 52 is its level mask).
    GeneralData g9{};
    g9[52] = 0x3C;
    const uint8_t id9[5] = {0x56, 0x58, 0x4D, 0x53, 0x09};
    std::copy(id9, id9 + 5, g9.begin() + 53);
    uint8_t psd9[6] = {0x56, 0x58, 0x4D, 0x53, 0x09, 0x77};
    // For firmware 9 only `psd[0..4]` are compared, so `psd[5]` is ignored. Reading that report as
    // firmware 7 fails.
    EXPECT_TRUE(IdentityMatches(g9, psd9, 9));
    EXPECT_FALSE(IdentityMatches(g9, psd9, 7));

    // An expected identity whose first four bytes are zero matches any report.
    uint8_t unset[6] = {0, 0, 0, 0, 0x09, 0x01};  // first four zero: no check
    EXPECT_TRUE(IdentityMatches(g, unset, 7));
}

}  // namespace
}  // namespace pexon::test
