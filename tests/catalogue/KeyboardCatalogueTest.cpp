// The keyboard: section KB, the key table of KBKEY and FN, the LED layout of Led.ini.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/GlobalVars.h"
#include "catalogue/Keyboard.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

using test::Messages;

class KeyboardCatalogueTest : public test::CatalogueTest {
protected:
    // Runs the catalogue with `options` as the global settings, `sections` as the keyboard part
    // and `led` as the LED layout text. The default KbFw=20 is the keyboard family that also reads
    // the Fn layer and the LED layout; KbFw=21 skips both, as
    // OtherKeyboardFamiliesHaveNoLedLayoutOrFnLayer shows.
    Messages RunKeyboard(std::string_view sections, std::string_view led = {}, std::string_view options = "KbFw=20\n") {
        return Run(Cfg(options, sections), led);
    }
    // Reads the global keyboard state that the last run left. The looped cases below expect the
    // defaults again on every run, so each run starts from the defaults rather than from the
    // previous run's values.
    static const KeyboardVars& Kb() { return gVar.kb; }
};

// An empty [KB] section raises no message and leaves every checked field at its default. Here
// CustomGp[1] is GaoshouGroupNum minus one (5 gives 4), and it is again with 12 groups below.
TEST_F(KeyboardCatalogueTest, SectionKbDefaults) {
    EXPECT_TRUE(RunKeyboard("[KB]\n").empty());
    EXPECT_EQ(Kb().SpeedNum, 4);
    EXPECT_EQ(Kb().BriNum, 4);
    EXPECT_EQ(Kb().FrameKey, 1);
    EXPECT_EQ(Kb().rcKB, (Rect{280, 180, 954, 365}));
    EXPECT_EQ(Kb().UnRectKey.nMatrixIndex, 0);
    EXPECT_EQ(Kb().EffectNum, 14);
    EXPECT_EQ(Kb().nColorIndex, 0);
    EXPECT_EQ(Kb().GaoshouAddr, 172);
    EXPECT_EQ(Kb().GaoshouGroupNum, 5);
    EXPECT_EQ(Kb().CustomGp[0], 0);
    EXPECT_EQ(Kb().CustomGp[1], 4);
    for (ColorRef c : Kb().clrGaoshou) EXPECT_EQ(c, 0x0000FFu);
}

TEST_F(KeyboardCatalogueTest, ReadsSectionKb) {
    // GaoshouKey pieces are hex without a prefix (a0 is 0xA0, 1B is 0x1B), while clrGaoshou pieces
    // are decimal.
    const Messages boxes = RunKeyboard(
        "[KB]\nVID=0x258a\nPID=0x0049\nUSBString=Vexa Keyboard\nLedMask=0x100\nShowEffect=1\nClrKeyOv=255,255,0\n"
        "ClrKeyDn=0,128,255\nSpeedNum=5\nBriNum=6\nFrameKey=0\nrcKB=100,200,600,150\nEffectNum=17\nColorIndex=6\n"
        "GaoshouAddr=0xAD\nGaoshouGroupNum=3\nCustomGp=1,2\nclrGaoshou=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\n"
        "GsColorIndex1=0,1,6\nGaoshouKey1=41,a0,0,57\nGaoshouKey3=1B\n");
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    EXPECT_EQ(Kb().VID, 0x258A);
    EXPECT_EQ(Kb().PID, 0x0049);
    EXPECT_EQ(Kb().USBString, u"Vexa Keyboard");
    EXPECT_EQ(Kb().LedMask, 0x100);
    EXPECT_EQ(Kb().ShowEffect, 1);
    // Colours are read as red, green, blue and packed with red in the low byte: 255,255,0 gives
    // 0x00FFFF and 0,128,255 gives 0xFF8000.
    EXPECT_EQ(Kb().ClrKeyOv, 0x00FFFFu);
    EXPECT_EQ(Kb().ClrKeyDn, 0xFF8000u);
    EXPECT_EQ(Kb().SpeedNum, 5);
    EXPECT_EQ(Kb().BriNum, 6);
    EXPECT_EQ(Kb().FrameKey, 0);
    // 100 + 600 = 700 and 200 + 150 = 350, so the stored rect holds right and bottom.
    EXPECT_EQ(Kb().rcKB, (Rect{100, 200, 700, 350})) << "given as x, y, width, height";
    EXPECT_EQ(Kb().EffectNum, 17);
    EXPECT_EQ(Kb().nColorIndex, 6);
    EXPECT_EQ(Kb().GaoshouAddr, 0xAD);
    EXPECT_EQ(Kb().GaoshouGroupNum, 3);
    EXPECT_EQ(Kb().CustomGp[0], 1);
    EXPECT_EQ(Kb().CustomGp[1], 2);
    // Each colour takes three numbers: entry 0 is 1,2,3 = 0x030201, and entry 6 is 19,20,21 =
    // 0x13,0x14,0x15, packed as 0x151413.
    EXPECT_EQ(Kb().clrGaoshou[0], 0x030201u);
    EXPECT_EQ(Kb().clrGaoshou[6], 0x151413u);
    // GsColorIndex1 and GaoshouKey1 fill row 0 and GaoshouKey3 fills row 2; the 0 in 41,a0,0,57
    // counts as its own piece, so 57 lands in column 3.
    EXPECT_EQ(Kb().GsColorIndex[0][2], 6);
    EXPECT_EQ(Kb().GaoshouKey[0][0], 0x41);
    EXPECT_EQ(Kb().GaoshouKey[0][1], 0xA0);
    EXPECT_EQ(Kb().GaoshouKey[0][3], 0x57);
    EXPECT_EQ(Kb().GaoshouKey[2][0], 0x1B);
}

// rcKB with three numbers is refused and keeps its default. EffectNum 18 and ColorIndex 7 sit just
// above 17 and 6, which passed above; they only warn and are stored as given.
TEST_F(KeyboardCatalogueTest, BadKbValuesWarnAndKeepTheirValues) {
    const Messages boxes = RunKeyboard("[KB]\nrcKB=1,2,3\nEffectNum=18\nColorIndex=7\nGaoshouKey1=41,zz,43\n");
    EXPECT_EQ(boxes, (Messages{"Error: Wrong rect num", "Warning: Invalid nEffectNum", "Warning: Invalid gVar.nColorIndex",
                               "Error: Data parse error!"}));
    EXPECT_EQ(Kb().rcKB, (Rect{280, 180, 954, 365}));
    EXPECT_EQ(Kb().EffectNum, 18);
    EXPECT_EQ(Kb().nColorIndex, 7);
    EXPECT_EQ(Kb().GaoshouKey[0][0], 0x41) << "the numbers before the bad piece are used";
    // The bad piece zz stops the value, so column 1 and everything after it stay 0, and one parse
    // error is reported.
    EXPECT_EQ(Kb().GaoshouKey[0][1], 0);
}

// GaoshouGroupNum 12 is cut to 10 groups, yet CustomGp[1] comes from the uncut 12 as 12 - 1 = 11.
// GaoshouKey10 still fills row 9, the last of the 10.
TEST_F(KeyboardCatalogueTest, GameGroupCountIsCappedAfterCustomGroups) {
    EXPECT_TRUE(RunKeyboard("[KB]\nGaoshouGroupNum=12\nGaoshouKey10=20\nGaoshouKey11=21\n").empty());
    EXPECT_EQ(Kb().GaoshouGroupNum, 10);
    EXPECT_EQ(Kb().CustomGp[0], 0);
    EXPECT_EQ(Kb().CustomGp[1], 11) << "computed before the cap";
    EXPECT_EQ(Kb().GaoshouKey[9][0], 0x20);
}

// Six numbers make two colours, 10,20,30 = 0x1E140A and 40,50,60 = 0x3C3228. Every later entry
// becomes 0 rather than keeping the default 0x0000FF, so a given list replaces the whole table.
TEST_F(KeyboardCatalogueTest, GroupColoursFromAShortList) {
    RunKeyboard("[KB]\nclrGaoshou=10,20,30,40,50,60\n");
    EXPECT_EQ(Kb().clrGaoshou[0], 0x1E140Au);
    EXPECT_EQ(Kb().clrGaoshou[1], 0x3C3228u);
    for (int k = 2; k < kGameGroupColours; ++k) EXPECT_EQ(Kb().clrGaoshou[k], 0u) << k;
}

TEST_F(KeyboardCatalogueTest, OutlineOfTheKeyThatIsNoRectangle) {
    // UnRectKey is a matrix index followed by x,y pairs. Fewer than four points leave the outline
    // unset, an x of 0 ends the list, and index 0 turns it off. A list whose last point differs
    // from the first is kept but reported. Points past the twentieth are dropped: the long case
    // has 22 pairs, and its twentieth, 20,20, differs from 1,1.
    struct Case {
        const char* value;
        int32_t index;
        int32_t points;
        bool box;
    } cases[] = {
        {"60,1,1,9,1,9,9", 0, 0, false},                        // 3 points: ignored
        {"60,1,1,9,1,9,9,1,1", 60, 4, false},                   // closed outline
        {"60,1,1,9,1,9,9,5,5", 60, 4, true},                    // open: kept, with a box
        {"60,1,1,9,1,9,9,0,0,1,1", 0, 0, false},                // x 0 ends it after 3 points
        {"0,1,1,9,1,9,9,1,1", 0, 0, false},                     // index 0: off
        {"60,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,11,11,12,12,13,13,14,14,15,15,16,16,17,17,18,18,19,19,"
         "20,20,1,1,22,22",
         60, 20, true},                                         // at most 20 points
    };
    // Each case is a fresh run, so an ignored value shows the default index 0 and 0 points.
    for (const Case& c : cases) {
        const Messages boxes = RunKeyboard(std::string("[KB]\nUnRectKey=") + c.value + "\n");
        EXPECT_EQ(Kb().UnRectKey.nMatrixIndex, c.index) << c.value;
        EXPECT_EQ(Kb().UnRectKey.nPoints, c.points) << c.value;
        EXPECT_EQ(boxes, c.box ? Messages{"Error: EnterPt[0]!=EnterPt[Last] "} : Messages{}) << c.value;
    }
    RunKeyboard("[KB]\nUnRectKey=60,1,1,9,1,9,9,1,1\n");
    // EnterPt holds the points in order, so index 2 is the third pair, 9,9.
    EXPECT_EQ(Kb().UnRectKey.EnterPt[2], (Point{9, 9}));
}

TEST_F(KeyboardCatalogueTest, KeysStopAtTheFirstMissingNumber) {
    std::string keys = "[KBKEY]\n";
    // K6 is left out: reading stops at the first missing Kn, so K7 is never seen and the count is
    // 5.
    for (int n : {1, 2, 3, 4, 5, 7}) keys += "K" + std::to_string(n) + "=0,0,10,10,2,41,0," + std::to_string(n) + "\n";
    EXPECT_TRUE(RunKeyboard(keys).empty());
    EXPECT_EQ(Kb().nKeyCount, 5);
    EXPECT_EQ(Kb().keys[4].nMatrixIndex, 5);
    // The entry after the last read key keeps the empty marks, funid 0 and matrix index -1.
    EXPECT_EQ(Kb().keys[5].funid, 0u);
    EXPECT_EQ(Kb().keys[5].nMatrixIndex, -1);
}

TEST_F(KeyboardCatalogueTest, KeyValues) {
    // Each KBKEY value is x, y, two more rect numbers, a function type, a hex code, hex modifier
    // bits and a decimal matrix index. For type 2 the funid is fixed at 0x020000A0 and the code
    // goes to key1. A code that names a modifier key instead sets that modifier's bit and
    // bModifierVk.
    const Messages boxes = RunKeyboard(
        "[KBKEY]\n"
        "K1=10,20,30,40,2,41,0,12\n"        // A
        "K2=0,0,1,1,2,a0,0,13\n"            // plain left Shift
        "K3=0,0,1,1,2,A3,5,14\n"            // right Ctrl: its bit alone
        "K4=0,0,1,1,2,42,1,15\n"            // Ctrl+B
        "K5=0,0,1,1,9,1234,abcd,16\n"       // raw: parameter kept
        "K6=0,0,1,1,4,1000022,ff,17\n"      // media: the code's low 24 bits
        "K7=0,0,1,1,2,10,0,18\n"            // Shift as 16
        "K8=0,0,1,1,2,5C,0,19\n"            // right Win
        "K9=5,6\n"                          // missing numbers are 0
        "K10=0,0,1,1,2,4x,0,20\n");         // a bad piece ends the value
    // Only K10's bad piece raises a message; K9's missing numbers become 0 without one.
    EXPECT_EQ(boxes, (Messages{"Error: Data parse error!"}));
    ASSERT_EQ(Kb().nKeyCount, 10);
    const KeyEntry* k = Kb().keys;
    EXPECT_EQ(k[0].funid, 0x020000A0u);
    EXPECT_EQ(k[0].rc, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(k[0].key1, 0x41);
    EXPECT_EQ(k[0].bModifier, 0);
    EXPECT_EQ(k[0].bModifierVk, 0);
    EXPECT_EQ(k[0].nMatrixIndex, 12);
    EXPECT_EQ(k[0].nFnSlot, -1);
    EXPECT_EQ(k[1].key1, 0);
    // a0 (160, left Shift) gives bit 0x02 and records the generic Shift code 16, not 160. A3 (163,
    // right Ctrl) gives 0x10 and keeps 163, and its given bits 5 are dropped.
    EXPECT_EQ(k[1].bModifier, 0x02);
    EXPECT_EQ(k[1].bModifierVk, 16);
    EXPECT_EQ(k[2].key1, 0);
    EXPECT_EQ(k[2].bModifier, 0x10);
    EXPECT_EQ(k[2].bModifierVk, 163);
    EXPECT_EQ(k[3].key1, 0x42);
    EXPECT_EQ(k[3].bModifier, 0x01);
    // Type 9 keeps the whole code under its type byte, 0x09000000 | 0x1234, and keeps the hex
    // parameter abcd.
    EXPECT_EQ(k[4].funid, 0x09001234u);
    EXPECT_EQ(k[4].dwParam, 0xABCDu);
    // Type 4 keeps the code's low 24 bits, 0x1000022 & 0xFFFFFF = 0x22, and drops the parameter
    // ff.
    EXPECT_EQ(k[5].funid, 0x04000022u);
    EXPECT_EQ(k[5].dwParam, 0u);
    // The plain Shift code 10 (16) sets the same bit 0x02 as left Shift, and 5C (92, right Win)
    // sets 0x80.
    EXPECT_EQ(k[6].bModifier, 0x02);
    EXPECT_EQ(k[6].bModifierVk, 16);
    EXPECT_EQ(k[7].bModifier, 0x80);
    EXPECT_EQ(k[7].bModifierVk, 92);
    EXPECT_EQ(k[8].rc, (Rect{5, 6, 0, 0}));
    EXPECT_EQ(k[8].funid, 0u);
    EXPECT_EQ(k[8].nMatrixIndex, 0);
    // 4x fails as the code, so K10 keeps its type 2 funid while key1 and the matrix index stay 0;
    // the key still counts.
    EXPECT_EQ(k[9].funid, 0x02000000u | 0xA0u);
    EXPECT_EQ(k[9].key1, 0) << "the code was the bad piece";
    EXPECT_EQ(k[9].nMatrixIndex, 0);
}

TEST_F(KeyboardCatalogueTest, MatrixIndexOutOfRangeGivesItsEntryToTheNextKey) {
    // Matrix index 200 is refused with a warning and K2 is dropped without ending the section, so
    // K3 moves into slot 1 and the count is 2.
    const Messages boxes = RunKeyboard("[KBKEY]\nK1=0,0,1,1,2,41,0,1\nK2=0,0,1,1,2,42,0,200\nK3=0,0,1,1,2,43,0,3\n");
    EXPECT_EQ(boxes, (Messages{"Warning: Wrong matrix index value!"}));
    EXPECT_EQ(Kb().nKeyCount, 2);
    EXPECT_EQ(Kb().keys[1].key1, 0x43);
    EXPECT_EQ(Kb().keys[1].nMatrixIndex, 3);
    EXPECT_EQ(Kb().keys[2].funid, 0u);
    EXPECT_EQ(Kb().keys[2].nMatrixIndex, -1);
    // 0x105 keeps its low byte: 5.
    RunKeyboard("[KBKEY]\nK1=0,0,1,1,2,41,0,261\n");
    // 261 passes as 5 even though it is larger than the refused 200, because only its low byte is
    // kept.
    EXPECT_EQ(Kb().keys[0].nMatrixIndex, 5);
}

TEST_F(KeyboardCatalogueTest, SharedMatrixIndexesWarnWhenDebugging) {
    // K1 and K3 share index 7 with K2, whose type 0 means no function; K4 at index 8 is unique.
    const std::string keys = "[KBKEY]\nK1=0,0,1,1,2,41,0,7\nK2=0,0,1,1,0,0,0,7\nK3=0,0,1,1,2,42,0,7\nK4=0,0,1,1,2,43,0,8\n";
    EXPECT_TRUE(RunKeyboard(keys).empty()) << "only checked with Debug";
    // With Debug=1 each clashing pair is reported once from each side, with keys named by their
    // 0-based position.
    EXPECT_EQ(RunKeyboard(keys, {}, "KbFw=20\nDebug=1\n"),
              (Messages{"Warning: Key0 and Key2 has the same matrix index",
                        "Warning: Key2 and Key0 has the same matrix index"}))
        << "Key1 has no function and does not count";
}

TEST_F(KeyboardCatalogueTest, FnLayerGivesOutAtMost64Slots) {
    std::string fn = "[FN]\n";
    // The keys given are K2, K4, ..., K140, 70 in all. Slots go out in key order, so K2 (keys[1])
    // gets slot 0 and K128 (keys[127]) gets slot 63.
    for (int n = 1; n <= 70; ++n) fn += "K" + std::to_string(n * 2) + "=4,22,0\n";  // every second key
    // A single warning covers all six keys past the 64th.
    EXPECT_EQ(RunKeyboard(fn), (Messages{"Warning: k>=64"}));
    for (int n = 1; n <= 64; ++n) {
        EXPECT_EQ(Kb().keys[n * 2 - 1].nFnSlot, n - 1) << n;
        EXPECT_EQ(Kb().keys[n * 2 - 1].fn.funid, 0x04000022u) << n;
    }
    // Keys past the 64 slots get neither a slot nor an Fn function. keys[0], K1, was never in
    // [FN].
    EXPECT_EQ(Kb().keys[129].nFnSlot, -1) << "K130, the 65th key";
    EXPECT_EQ(Kb().keys[129].fn.funid, 0u);
    EXPECT_EQ(Kb().keys[139].nFnSlot, -1);
    EXPECT_EQ(Kb().keys[0].nFnSlot, -1);

    // Exactly 64 keys all get a slot; nothing is left over to warn about.
    fn = "[FN]\n";
    for (int n = 1; n <= 64; ++n) fn += "K" + std::to_string(n) + "=4,22,0\n";
    EXPECT_TRUE(RunKeyboard(fn).empty());
    EXPECT_EQ(Kb().keys[63].nFnSlot, 63);
}

TEST_F(KeyboardCatalogueTest, FnValues) {
    // FN values are a type, a hex code and a hex parameter. Slots follow key order, not key
    // numbers: K3, K5, K6 and K9 get slots 0 to 3 despite the gaps between them.
    const Messages boxes = RunKeyboard("[FN]\nK3=2,41,7\nK5=2,A5,0\nK6=8,1b2,33\nK9=9\n");
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const KeyEntry* k = Kb().keys;
    EXPECT_EQ(k[2].nFnSlot, 0);
    // In the Fn half, type 2 again becomes 0x020000A0 with the code in fn.key1, and the third
    // number 7 does not become modifier bits.
    EXPECT_EQ(k[2].fn.funid, 0x020000A0u);
    EXPECT_EQ(k[2].fn.key1, 0x41);
    EXPECT_EQ(k[2].fn.bModifier, 0) << "a key's Fn function starts without modifiers";
    EXPECT_EQ(k[2].funid, 0u) << "the key's own half is untouched";
    EXPECT_EQ(k[4].nFnSlot, 1);
    EXPECT_EQ(k[4].fn.key1, 0);
    // A5 (165, right Alt) sets bit 0x40 and, unlike left Shift, keeps its own code 165 as
    // bModifierVk.
    EXPECT_EQ(k[4].fn.bModifier, 0x40);
    EXPECT_EQ(k[4].fn.bModifierVk, 165);
    EXPECT_EQ(k[5].nFnSlot, 2);
    // The parameter 33 becomes 0x33, so it is read as hex.
    EXPECT_EQ(k[5].fn.funid, 0x080000B2u) << "the code's low byte";
    EXPECT_EQ(k[5].fn.dwParam, 0x33u);
    EXPECT_EQ(k[8].nFnSlot, 3);
    // K9=9 gives only the type; the missing code and parameter are 0.
    EXPECT_EQ(k[8].fn.funid, 0x09000000u);
}

TEST_F(KeyboardCatalogueTest, LedLayout) {
    // The LED layout is the [KEY] section of the second text, in the same form as KBKEY; the [FN]
    // part is empty.
    const Messages boxes = RunKeyboard(
        "[FN]\n", "[KEY]\nK1=1,2,3,4,2,41,0,7\nK2=0,0,1,1,2,A2,4,200\nK3=0,0,1,1,4,1000023,0,300\nK5=0,0,1,1,2,41,0,9\n");
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    EXPECT_EQ(Kb().nLedCount, 3) << "K4 is missing";
    const KeyEntry* l = Kb().leds;
    EXPECT_EQ(l[0].rc, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(l[0].funid, 0x020000A0u);
    EXPECT_EQ(l[0].key1, 0x41);
    EXPECT_EQ(l[0].nMatrixIndex, 7);
    EXPECT_EQ(l[1].key1, 0);
    // A2 (162, left Ctrl) adds bit 0x01 to the given bits 4 to make 0x05 and leaves bModifierVk 0,
    // whereas KBKEY keeps only the modifier's own bit.
    EXPECT_EQ(l[1].bModifier, 0x05) << "left Ctrl's bit added to the value's own";
    EXPECT_EQ(l[1].bModifierVk, 0);
    EXPECT_EQ(l[1].nMatrixIndex, 200) << "LED indexes are not key-matrix positions";
    EXPECT_EQ(l[2].funid, 0x04000023u);
    // 300 is masked to 44 instead of being refused and 200 passes, so LED entries skip the key
    // table's index check.
    EXPECT_EQ(l[2].nMatrixIndex, 300 & 0xFF);
}

TEST_F(KeyboardCatalogueTest, OtherKeyboardFamiliesHaveNoLedLayoutOrFnLayer) {
    // With KbFw=21, KBKEY is still read, but the LED text and the [FN] section are skipped without
    // any message.
    const Messages boxes = RunKeyboard("[KBKEY]\nK1=0,0,1,1,2,41,0,1\n[FN]\nK1=4,22,0\n", "[KEY]\nK1=0,0,1,1,2,41,0,7\n", "KbFw=21\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Kb().nKeyCount, 1);
    EXPECT_EQ(Kb().nLedCount, 0);
    EXPECT_EQ(Kb().keys[0].nFnSlot, -1);
    EXPECT_EQ(Kb().keys[0].fn.funid, 0u);
}

TEST_F(KeyboardCatalogueTest, MatrixIndexOfKey) {
    // K6 repeats A at a later position to show which key wins the lookup.
    RunKeyboard(
        "[KBKEY]\n"
        "K1=0,0,1,1,2,41,0,10\n"     // A
        "K2=0,0,1,1,2,a0,0,20\n"     // left Shift
        "K3=0,0,1,1,2,a3,0,30\n"     // right Ctrl
        "K4=0,0,1,1,2,42,1,40\n"     // Ctrl+B
        "K5=0,0,1,1,4,22,0,50\n"     // media: no key
        "K6=0,0,1,1,2,41,0,60\n");   // A again
    // Each pair is a virtual-key code and its expected index. A finds K1, the first of two. Left
    // Shift answers both 16 and 160. Right Ctrl answers only 163, so 17 falls through to K4, whose
    // modifier bit 1 makes it answer 17 and 162. K4's own code 0x42 and codes that no key has give
    // -1.
    const std::pair<int, int> cases[] = {
        {0x41, 10}, {16, 20}, {160, 20}, {163, 30}, {17, 40}, {162, 40}, {0x42, -1}, {0x43, -1}, {161, -1}, {165, -1},
    };
    for (const auto& [vk, index] : cases) EXPECT_EQ(MatrixIndexOfKey(vk), index) << vk;
}

}  // namespace
}  // namespace pexon
