// New profiles from a small catalogue; every expected number below is worked out by hand
// from the catalogue text in this file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "tests/support/TempFolder.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileStore.h"

namespace pexon {
namespace {

using test::LogCapture;

// Fields such as K1_1, LedParam and GaoshouKey are read as hexadecimal, while DPI, DC, clrGaoshou
// and the LedOpt2 colours are decimal, as the expected values below show.
constexpr const char* kCatalogue = R"(
[OPT]
appdir=PexonTest
MsFw=3
KbFw=20
PadFw=40
MacProtocol=1

[MS]
Sensor=0x3360
LedOpt2=0,1,0,0,2,10,20,30,40,50,60
LedParam=3,5,15,1,0,7F,2,9

[SENSOR_1]
Sensor=0x3360
DM=3
DPI=800,1600,3200
DC=255,0,0,0,255,0,0,0,255
DR=0x1000
DR_2=0x500
DR_3=0x125
MDNUM=9
KM=4
K1_1=1,11,0,0
K2_1=2,41,2,1
K1_2=8,A8,0,0
K2_2=5,0,0,1

[KB]
EffectNum=5
GaoshouGroupNum=2
clrGaoshou=255,0,0,0,255,0,0,0,255,1,2,3,4,5,6,7,8,9,10,11,12
GsColorIndex1=1,2,0,9
GaoshouKey1=41,A0,99,41

[KBKEY]
K1=1,2,3,4,2,41,0,5
K2=5,6,7,8,2,A0,0,7
K3=9,10,11,12,4,22,0,9

[PAD]
LedParam=2,1,20,3,1
)";

// The catalogue feeds global state, so TearDown loads an empty one and resets the log; without
// that, one test's catalogue would leak into the next.
class ProfileDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadCatalogue(kCatalogue); }
    void TearDown() override {
        LoadCatalogue("");
        LogReset();
    }

    // The box handler is swapped only around the load and restored afterwards, so messages shown
    // outside this call still reach the previous handler.
    void LoadCatalogue(const std::string& text) {
        // Catalogue boxes are not what these tests look at.
        const PlainBoxHandler previous = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        DataInitFrom(IniFile::Parse(text), IniFile());
        SetPlainBoxHandler(previous);
    }
};

// The name is 24 units long and is cut to its first 19.
TEST_F(ProfileDefaultsTest, ANewProfileCarriesMagicIdAndTheCutName) {
    const auto p = CreateProfile(u"A name of twenty-five ch");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dwMagicNumber, 0xFCFB7795u);
    EXPECT_NE(p->profileId, 0u);
    // The id is nonzero and fits in 24 bits.
    EXPECT_LT(p->profileId, 1u << 24);
    // 19 units kept: "A name of twenty-fi".
    EXPECT_EQ(ProfileName(*p), u"A name of twenty-fi");
}

TEST_F(ProfileDefaultsTest, KeyboardBlock) {
    LogCapture log;
    const auto p = CreateProfile(u"kb");
    const ProfileKeyboard& kb = p->kb;

    // The three catalogue keys, then empty catalogue entries up to 131, then nothing.
    EXPECT_EQ(kb.keys[0].funid, 0x020000A0u);
    // K1=1,2,3,4,2,41,0,5 gives rc {1,2,3,4}, key1 0x41 and matrix index 5, the last field.
    EXPECT_EQ(kb.keys[0].key1, 0x41);
    EXPECT_EQ(kb.keys[0].nMatrixIndex, 5);
    EXPECT_EQ(kb.keys[0].rc, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(kb.keys[1].bModifier, 0x02);  // left Shift alone
    EXPECT_EQ(kb.keys[1].key1, 0);
    // K2 names no key, only modifier 2; the entry still gets a virtual key for the modifier.
    EXPECT_EQ(kb.keys[1].bModifierVk, 16);
    EXPECT_EQ(kb.keys[2].funid, 0x04000022u);
    EXPECT_EQ(kb.keys[2].nMatrixIndex, 9);
    // Entries 3 to 131, which is 129 entries, are copied unchanged from the global catalogue
    // table.
    EXPECT_EQ(std::memcmp(&kb.keys[3], &gVar.kb.keys[3], sizeof(KeyEntry) * 129), 0);
    // Entry 131 is the last catalogue entry and carries matrix index -1.
    EXPECT_EQ(kb.keys[131].nMatrixIndex, -1);
    // Past entry 131 the profile holds zero-filled entries.
    for (size_t i = 132; i < 150; ++i) {
        KeyEntry zero;
        EXPECT_EQ(std::memcmp(&kb.keys[i], &zero, sizeof zero), 0) << i;
    }

    // EffectNum 5: five modes with 4, 4, 2, 0 and red first; the rest zero.
    for (size_t i = 0; i < 18; ++i) {
        const LedMode& m = kb.ledModes[i];
        // EffectNum=5 sets modes 0 to 4 only.
        const bool set = i < 5;
        EXPECT_EQ(m.speed, set ? 4u : 0u) << i;
        EXPECT_EQ(m.brightness, set ? 4u : 0u) << i;
        EXPECT_EQ(m.direction, set ? 2u : 0u) << i;
        EXPECT_EQ(m.option, 0u) << i;
        // clrGaoshou triplets are stored with the first value in the low byte: 255,0,0 becomes
        // 0x0000FF.
        EXPECT_EQ(m.colour[0], set ? 0x0000FFu : 0u) << i;
        EXPECT_EQ(m.colour[1], 0u) << i;
    }
    // Both take the value 255.
    EXPECT_EQ(kb.group1Colour, 255u);
    EXPECT_EQ(kb.group3Colour, 255u);
    EXPECT_EQ(kb.curLedMode, 0u);
    EXPECT_EQ(kb.curGameGroup, 0u);

    // Two game groups: both changed; group 1 colours 'A' (matrix 5) with colour 1 (green)
    // and left Shift (matrix 7) with colour 2 (blue). 0x99 is no key; the second 'A' names
    // colour 9 of 7.
    for (size_t g = 0; g < 15; ++g) EXPECT_EQ(kb.groupChanged[g], g < 2 ? 1 : 0) << g;
    // Colour 1 (0,255,0) becomes 0x00FF00 and colour 2 (0,0,255) becomes 0xFF0000. clrGaoshou
    // holds 21 values, so 7 colours, and index 9 is out of range.
    for (size_t k = 0; k < 150; ++k) {
        // Matrix 5 is 'A' (0x41) and matrix 7 is left Shift (0xA0), taken from the key table
        // above.
        const ColorRef expected = k == 5 ? 0x00FF00u : k == 7 ? 0xFF0000u : 0u;
        EXPECT_EQ(kb.groupColours[0][k], expected) << k;
        EXPECT_EQ(kb.groupColours[1][k], 0u) << k;
    }
    // Bad entries are logged by group and position, counting from 0.
    EXPECT_TRUE(log.Contains("Error Value: GaoshouKey[0][2]=0x99"));
    EXPECT_TRUE(log.Contains("Error Value: GsColorIndex[0][3]=0x9"));
}

TEST_F(ProfileDefaultsTest, MouseBlock) {
    const auto p = CreateProfile(u"ms");
    const ProfileMouse& ms = p->ms;

    // DM=3 in the catalogue still leaves key mode 0 current.
    EXPECT_EQ(ms.curKeyMode, 0u);
    // K1_1=1,11,0,0 gives funid 0x01000011, and K2_1=2,41,2,1 gives a key entry with key1 0x41 and
    // modifier 2.
    EXPECT_EQ(ms.keys[0][0].funid, 0x01000011u);  // left click
    EXPECT_EQ(ms.keys[0][1].funid, 0x020000A1u);
    EXPECT_EQ(ms.keys[0][1].key1, 0x41);
    EXPECT_EQ(ms.keys[0][1].bModifier, 0x02);
    EXPECT_EQ(ms.keys[1][0].funid, 0x080000A8u);  // DPI up
    EXPECT_EQ(ms.keys[1][1].funid, 0x05000000u);
    // The profile's whole mouse key table equals the global table built from the catalogue.
    EXPECT_EQ(std::memcmp(ms.keys, gVar.ms.keyTable, sizeof ms.keys), 0);

    // DPI=800,1600,3200 fills three levels, each with its DC triplet. The remaining seven levels
    // are zero with the disabled flag set.
    const DpiLevel expected[10] = {
        {800, 800, 0x0000FF, 0}, {1600, 1600, 0x00FF00, 0}, {3200, 3200, 0xFF0000, 0},
        {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
    };
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(ms.dpi[i].x, expected[i].x) << i;
        EXPECT_EQ(ms.dpi[i].y, expected[i].y) << i;
        EXPECT_EQ(ms.dpi[i].colour, expected[i].colour) << i;
        EXPECT_EQ(ms.dpi[i].disabled, expected[i].disabled) << i;
    }
    // Sensor and the three DR, DR_2 and DR_3 rates come straight from [SENSOR_1].
    EXPECT_EQ(ms.sensorId, 0x3360u);
    EXPECT_EQ(ms.xySeparate, 0u);
    EXPECT_EQ(ms.rate[0], 0x1000u);
    EXPECT_EQ(ms.rate[1], 0x500u);
    EXPECT_EQ(ms.rate[2], 0x125u);

    // Built-in mode colours, mode 2 from LedOpt2, modes 13 and 14 without colours.
    const ColorRef presets[7] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080, 0x03C6FA, 0x6A03FA, 0xFA00FA};
    // LedOpt2's colours 10,20,30 pack as 0x1E140A, with the first value in the low byte, and
    // 40,50,60 as 0x3C3228.
    const ColorRef mode2[7] = {0x1E140A, 0x3C3228, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < 14; ++i) {
        const LedMode& m = ms.ledModes[i];
        if (i == 3) continue;  // the LedParam mode, below
        EXPECT_EQ(m.speed, 2u) << i;
        EXPECT_EQ(m.brightness, 0x85u) << i;
        EXPECT_EQ(m.direction, 0u) << i;
        EXPECT_EQ(m.option, 0u) << i;
        EXPECT_EQ(m.colourMask, 0u) << i;
        for (size_t c = 0; c < 7; ++c) {
            // Index 1 takes the LedOpt2 colours, indices 12 and 13 have none, and the others get
            // the seven presets.
            const ColorRef want = i == 1 ? mode2[c] : i >= 12 ? 0 : presets[c];
            EXPECT_EQ(m.colour[c], want) << i << "/" << c;
        }
    }
    // LedParam 3,5,15,1,0,7F,2,9 (hexadecimal): mode 3 current, its words from the rest.
    EXPECT_EQ(ms.curLedMode, 3u);
    // Each LedParam field after the mode number fills one word of that mode, in order.
    const LedMode& m3 = ms.ledModes[3];
    EXPECT_EQ(m3.speed, 5u);
    EXPECT_EQ(m3.brightness, 0x15u);
    EXPECT_EQ(m3.direction, 1u);
    EXPECT_EQ(m3.option, 0u);
    EXPECT_EQ(m3.colourMask, 0x7Fu);
    EXPECT_EQ(m3.colourIndex, 2u);
    EXPECT_EQ(m3.extra, 9u);
    EXPECT_EQ(m3.colour[0], 0x0000FFu);
    EXPECT_EQ(ms.extraLight, 0u);

    // None of these system values appear in the catalogue text.
    EXPECT_EQ(ms.sysParams.wheelLines, 3);
    EXPECT_EQ(ms.sysParams.doubleClickTime, 550);
    EXPECT_EQ(ms.sysParams.pointerSpeed, 10);
    EXPECT_EQ(ms.sysParams.pointerPrecision, 1);
    EXPECT_EQ(ms.sysParams.pointerTrails, 0);
}

TEST_F(ProfileDefaultsTest, PadBlock) {
    const auto p = CreateProfile(u"pad");
    // Unlike the mouse presets, the pad's seventh colour is white.
    const ColorRef colours[7] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080, 0x03C6FA, 0x6A03FA, 0xFFFFFF};
    // LedParam 2,1,20,3,1 (hexadecimal): mode 2 current with 1, 0x20, 3, 1.
    EXPECT_EQ(p->pad.curLedMode, 2u);
    // Every pad mode except mode 2 keeps speed 2, brightness 256, direction 5 and option 0.
    for (size_t i = 0; i < 11; ++i) {
        const LedMode& m = p->pad.ledModes[i];
        EXPECT_EQ(m.speed, i == 2 ? 1u : 2u) << i;
        EXPECT_EQ(m.brightness, i == 2 ? 0x20u : 256u) << i;
        EXPECT_EQ(m.direction, i == 2 ? 3u : 5u) << i;
        EXPECT_EQ(m.option, i == 2 ? 1u : 0u) << i;
        for (size_t c = 0; c < 7; ++c) EXPECT_EQ(m.colour[c], colours[c]) << i << "/" << c;
        EXPECT_EQ(m.colourMask, 0xFFFFu) << i;
        EXPECT_EQ(m.colourIndex, 0u) << i;
        EXPECT_EQ(m.extra, 0u) << i;
    }
}

// LoadDefaults rewrites only the chosen block; the other blocks and the top-level fields stay as
// they were.
TEST_F(ProfileDefaultsTest, LoadDefaultsClearsOnlyItsBlock) {
    auto p = CreateProfile(u"mixed");
    // A second profile built from the same catalogue serves as the reference for each block's
    // defaults.
    const auto fresh = CreateProfile(u"mixed");
    p->kb.groupColours[3][3] = 1;
    p->ms.dpi[0].x = 12345;
    p->pad.ledModes[0].extra = 77;
    p->kbLedModeSel = 1;

    // Mouse first, to show that the keyboard and pad edits survive it.
    LoadDefaults(*p, ProfileBlock::Mouse);
    EXPECT_EQ(p->ms.dpi[0].x, 800);
    EXPECT_EQ(std::memcmp(&p->ms, &fresh->ms, sizeof p->ms), 0);
    EXPECT_EQ(p->kb.groupColours[3][3], 1u);  // other blocks untouched
    EXPECT_EQ(p->pad.ledModes[0].extra, 77u);
    EXPECT_EQ(p->kbLedModeSel, 1u);

    // Once the other two blocks are reloaded as well, all three match the fresh profile.
    LoadDefaults(*p, ProfileBlock::Keyboard);
    LoadDefaults(*p, ProfileBlock::Pad);
    EXPECT_EQ(std::memcmp(&p->kb, &fresh->kb, sizeof p->kb), 0);
    EXPECT_EQ(std::memcmp(&p->pad, &fresh->pad, sizeof p->pad), 0);
}

// Three stored records all carry the edited values, and the third is current before the restore.
TEST_F(ProfileDefaultsTest, RestoreDefaultsResetsTheFirstTwoRecordsAndSelectsTheFirst) {
    test::TempFolder dir("restore");
    CProfileStore store(dir.Path());
    for (int i = 0; i < 3; ++i) {
        auto p = CreateProfile(u"p");
        p->ms.dpi[0].x = 111;
        p->kb.group1Colour = 222;
        store.AppendCopy(*p);
    }
    store.SetCurrent(store.ProfileAt(2));
    // Only records 0 and 1 get the mouse defaults. Record 2 keeps 111 even though it was current.
    store.RestoreDefaults(ProfileBlock::Mouse);
    EXPECT_EQ(store.ProfileAt(0)->ms.dpi[0].x, 800);
    EXPECT_EQ(store.ProfileAt(1)->ms.dpi[0].x, 800);
    EXPECT_EQ(store.ProfileAt(2)->ms.dpi[0].x, 111);
    EXPECT_EQ(store.ProfileAt(0)->kb.group1Colour, 222u);  // only the mouse block
    // After the restore the first record is current.
    EXPECT_EQ(store.Current(), store.ProfileAt(0));
}

TEST_F(ProfileDefaultsTest, OnlyConfiguredFamiliesGetDefaults) {
    // Only KbFw is configured, so neither MsFw nor PadFw is set.
    LoadCatalogue("[OPT]\nappdir=x\nKbFw=20\n");
    const auto p = CreateProfile(u"kb only");
    EXPECT_EQ(p->kb.ledModes[0].speed, 4u);  // EffectNum defaults to 14
    EXPECT_EQ(p->kb.ledModes[13].speed, 4u);
    EXPECT_EQ(p->kb.ledModes[14].speed, 0u);
    // The unconfigured families stay zero-filled, matching value-initialized structs.
    const ProfileMouse zeroMouse{};
    const ProfilePad zeroPad{};
    EXPECT_EQ(std::memcmp(&p->ms, &zeroMouse, sizeof zeroMouse), 0);
    EXPECT_EQ(std::memcmp(&p->pad, &zeroPad, sizeof zeroPad), 0);
}

TEST_F(ProfileDefaultsTest, LightingModesOutsideTheRecordAreRefused) {
    // Mouse mode 0xE and pad mode 0xB would lie one past their arrays.
    LoadCatalogue("[OPT]\nappdir=x\nMsFw=3\nPadFw=40\n[MS]\nLedParam=E,1,2,3,4\n[PAD]\nLedParam=B,1,2,3\n");
    // The capture starts after the catalogue is loaded, so only lines from CreateProfile are
    // checked.
    LogCapture log;
    const auto p = CreateProfile(u"bad");
    // The refused mode number leaves mode 0 current, and no mode is changed from its default speed
    // of 2.
    EXPECT_EQ(p->ms.curLedMode, 0u);
    EXPECT_EQ(p->pad.curLedMode, 0u);
    for (const LedMode& m : p->ms.ledModes) EXPECT_EQ(m.speed, 2u);
    for (const LedMode& m : p->pad.ledModes) EXPECT_EQ(m.speed, 2u);
    // The refused mode is logged in decimal: 0xE is 14 and 0xB is 11.
    EXPECT_TRUE(log.Contains("Error Value: MS LedParam mode=14"));
    EXPECT_TRUE(log.Contains("Error Value: PAD LedParam mode=11"));
}

// A saved and reloaded profile must compare equal over the full sizeof(Profile), padding included.
TEST_F(ProfileDefaultsTest, ACreatedProfileSurvivesSaveAndLoadByteForByte) {
    test::TempFolder dir("defaults");
    const auto p = CreateProfile(u"Round trip");
    CProfileStore store(dir.Path());
    store.AppendCopy(*p);
    ASSERT_TRUE(store.SaveProfiles());
    CProfileStore again(dir.Path());
    // LoadProfiles returns the number of records read.
    ASSERT_EQ(again.LoadProfiles(), 1u);
    EXPECT_EQ(std::memcmp(again.ProfileAt(0), p.get(), sizeof(Profile)), 0);
}

}  // namespace
}  // namespace pexon
