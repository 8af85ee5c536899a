/*
 * Tests MacroRecord, the fixed 834-byte image of one macro, against byte images worked out by
 * hand. The layout test pins every field to its offset in little-endian order. The .mck tests run
 * EncodeMacroFile and DecodeMacroFile both ways over one small record. The rest check
 * NewMacroRecord's start values, how MacroName reads the name field, how MacroEventCount finds the
 * end of the event list, and the order of CheckMacroRecord's checks.
 */
#include "macro/MacroRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pexon {
namespace {

// A small record whose file image is worked out by hand below.
MacroRecord SmallRecord() {
    // EmptyMacroRecord leaves every event slot zero, so the list ends after the two events set
    // below.
    MacroRecord r = EmptyMacroRecord();
    r.dwMagicNumber = 0xFAFB88A0;
    r.dwMacroId = 0x00123456;
    r.dwDirtyFlags = 0xC0000000;  // unsaved marks never reach the file
    r.bAutoDelay = 1;
    r.dwLoopMode = 2;
    r.szName[0] = u'A';
    r.szName[1] = u'b';
    r.dwBufferId = 3;
    r.wLoopCount = 0x0102;
    // The fields are wKey, wDown, dwDelay: a press of key 0x41 followed by 300 ms, then its
    // release.
    r.events[0] = MacroEvent{0x41, 1, 300};
    r.events[1] = MacroEvent{0x41, 0, 0};
    return r;
}

// The .mck bytes of SmallRecord: each plain byte rotated left by 3 bits, e.g. the magic's
// A0 88 FB FA become 05 44 DF D7, 0x56 becomes 0xB2 and 300 = 2C 01 becomes 61 08.
std::vector<uint8_t> SmallRecordFile() {
    // 834 = 20 bytes of header fields, 80 for the 40-unit name (offsets 20 to 99), 4 for
    // dwBufferId, 2 for wLoopCount, and 91 events of 8 bytes from offset 106. A zero byte rotates
    // to zero, so every offset not written here stays 0.
    std::vector<uint8_t> f(834, 0);
    // Writes the bytes one after another from offset `at`.
    const auto put = [&f](size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) f[at++] = b;
    };
    put(0, {0x05, 0x44, 0xDF, 0xD7});                          // dwMagicNumber
    // 0x34 rotates to 0xA1 and 0x12 to 0x90.
    put(4, {0xB2, 0xA1, 0x90, 0x00});                          // dwMacroId 0x00123456
    put(8, {0x00, 0x00, 0x00, 0x00});                          // dwDirtyFlags cleared
    put(12, {0x08});                                           // bAutoDelay 1
    put(16, {0x10});                                           // dwLoopMode 2
    // 'A' (0x41) rotates to 0x0A and 'b' (0x62) to 0x13; the zero high bytes stay zero.
    put(20, {0x0A, 0x00, 0x13, 0x00});                         // "Ab"
    put(100, {0x18});                                          // dwBufferId 3
    put(104, {0x10, 0x08});                                    // wLoopCount 0x0102
    put(106, {0x0A, 0x00, 0x08, 0x00, 0x61, 0x08, 0x00, 0x00});  // press A, 300 ms
    put(114, {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // release A
    return f;
}

// bAutoDelay holds a full 32-bit value here, and szName[38] lands at 20 + 2 × 38 = 96. events[90],
// the last slot, lands at 106 + 8 × 90 = 826.
TEST(MacroRecordLayout, FieldsSitAtTheirOffsetsInTheImage) {
    MacroRecord r = EmptyMacroRecord();
    r.dwMagicNumber = 0x11223344;
    r.dwMacroId = 0x00556677;
    r.dwDirtyFlags = 0x80000000;
    r.bAutoDelay = 0x01020304;
    r.dwLoopMode = 0x0A0B0C0D;
    r.szName[38] = 0x1234;
    r.dwBufferId = 0x99AABBCC;
    r.wLoopCount = 0xFEDC;
    r.events[90] = MacroEvent{0x3344, 0x5566, 0x778899AA};
    const MacroBytes b = MacroRecordToBytes(r);
    const std::vector<std::pair<size_t, std::vector<uint8_t>>> expected = {
        {0, {0x44, 0x33, 0x22, 0x11}},   {4, {0x77, 0x66, 0x55, 0x00}}, {8, {0x00, 0x00, 0x00, 0x80}},
        {12, {0x04, 0x03, 0x02, 0x01}},  {16, {0x0D, 0x0C, 0x0B, 0x0A}}, {96, {0x34, 0x12}},
        {100, {0xCC, 0xBB, 0xAA, 0x99}}, {104, {0xDC, 0xFE}},
        {826, {0x44, 0x33, 0x66, 0x55, 0xAA, 0x99, 0x88, 0x77}},
    };
    for (const auto& [offset, bytes] : expected) {
        for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(b[offset + i], bytes[i]) << "offset " << offset + i;
    }
    // The in-memory struct is the same image, which other layers copy byte for byte.
    EXPECT_EQ(std::memcmp(&r, b.data(), kMacroRecordSize), 0);
}

TEST(MckFile, EncodesToTheHandWorkedBytes) {
    // The encoder writes dwDirtyFlags as zero whatever the record holds: SmallRecord's 0xC0000000
    // becomes four zero bytes.
    const MacroBytes file = EncodeMacroFile(SmallRecord());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), SmallRecordFile());
}

TEST(MckFile, DecodesTheHandWorkedBytes) {
    const std::vector<uint8_t> file = SmallRecordFile();
    // The flags come back as 0 because the file holds zeros there. The count is 2 because the
    // third slot is all zero.
    const MacroRecord r = DecodeMacroFile(std::span<const uint8_t, 834>(file.data(), 834));
    EXPECT_EQ(r.dwMagicNumber, 0xFAFB88A0u);
    EXPECT_EQ(r.dwMacroId, 0x00123456u);
    EXPECT_EQ(r.dwDirtyFlags, 0u);
    EXPECT_EQ(r.bAutoDelay, 1u);
    EXPECT_EQ(r.dwLoopMode, 2u);
    EXPECT_EQ(MacroName(r), u"Ab");
    EXPECT_EQ(r.dwBufferId, 3u);
    EXPECT_EQ(r.wLoopCount, 0x0102);
    ASSERT_EQ(MacroEventCount(r), 2u);
    EXPECT_EQ(MacroEventAt(r, 0).wKey, 0x41);
    EXPECT_EQ(MacroEventAt(r, 0).wDown, 1);
    EXPECT_EQ(MacroEventAt(r, 0).dwDelay, 300u);
    EXPECT_EQ(MacroEventAt(r, 1).wDown, 0);
}

// A new record takes kMacroMagic, the id given, auto-delay on, loop mode 0, one loop, and no
// events.
TEST(MacroRecord, NewRecordHasTheStartValues) {
    const MacroRecord r = NewMacroRecord(u"Jump", 0x00ABCDEF);
    EXPECT_EQ(r.dwMagicNumber, kMacroMagic);
    EXPECT_EQ(r.dwMacroId, 0x00ABCDEFu);
    EXPECT_EQ(r.dwDirtyFlags, 0u);
    EXPECT_EQ(r.bAutoDelay, 1u);
    EXPECT_EQ(r.dwLoopMode, 0u);
    EXPECT_EQ(MacroName(r), u"Jump");
    EXPECT_EQ(r.dwBufferId, 0u);
    EXPECT_EQ(r.wLoopCount, 1);
    EXPECT_EQ(MacroEventCount(r), 0u);
}

// The field has 40 units, and one is kept for the terminating zero, so 50 'x' become 39.
TEST(MacroRecord, NamesAreCutTo39UnitsAndReadWithinTheField) {
    const std::u16string longName(50, u'x');
    const MacroRecord r = NewMacroRecord(longName, 1);
    EXPECT_EQ(MacroName(r), std::u16string(39, u'x'));
    EXPECT_EQ(r.szName[39], 0);

    // A field without its terminating zero: never read past it.
    MacroRecord full = EmptyMacroRecord();
    for (char16_t& c : full.szName) c = u'y';
    full.dwBufferId = 0x00410041;  // "AA" if a reader ran on
    EXPECT_EQ(MacroName(full), std::u16string(39, u'y'));

    // A pair cut in half would leave a broken character.
    std::u16string pairs = std::u16string(38, u'a') + u"\U0001F600";
    // 38 'a' plus a surrogate pair make 40 units. Cutting at 39 would split the pair, so the whole
    // pair goes and 38 units remain.
    EXPECT_EQ(MacroName(NewMacroRecord(pairs, 1)), std::u16string(38, u'a'));
}

// With no zero slot to end it, the count is the number of slots, 91.
TEST(MacroRecord, AllSlotsFullMeans91Events) {
    MacroRecord r = NewMacroRecord(u"m", 1);
    for (auto& e : r.events) e = MacroEvent{0x41, 1, 0};
    EXPECT_EQ(MacroEventCount(r), 91u);
}

struct CheckCase {
    uint32_t mask;
    uint16_t key;
    MacroCheck expected;
};

class CheckMacroRecordTable : public ::testing::TestWithParam<CheckCase> {};

// Event 0 is a plain 'A' press, so the key under test sits second in the list.
TEST_P(CheckMacroRecordTable, MouseActionsNeedTheirBit) {
    const CheckCase c = GetParam();
    MacroRecord r = NewMacroRecord(u"m", 1);
    r.events[0] = MacroEvent{0x41, 1, 10};
    r.events[1] = MacroEvent{c.key, 1, 0};
    EXPECT_EQ(CheckMacroRecord(r, c.mask), c.expected) << std::hex << "mask " << c.mask << " key " << c.key;
}

// With mask 0 all of 0xF0..0xF6 are refused. Mask 0x07 lets 0xF0, 0xF1 and 0xF2 through, and mask
// 0x40 lets 0xF6 through.
INSTANTIATE_TEST_SUITE_P(
    Masks, CheckMacroRecordTable,
    ::testing::Values(CheckCase{0, 0xF0, MacroCheck::UnsupportedKey}, CheckCase{0, 0xF1, MacroCheck::UnsupportedKey},
                      CheckCase{0, 0xF2, MacroCheck::UnsupportedKey}, CheckCase{0, 0xF3, MacroCheck::UnsupportedKey},
                      CheckCase{0, 0xF4, MacroCheck::UnsupportedKey}, CheckCase{0, 0xF5, MacroCheck::UnsupportedKey},
                      CheckCase{0, 0xF6, MacroCheck::UnsupportedKey}, CheckCase{0x07, 0xF0, MacroCheck::Valid},
                      CheckCase{0x07, 0xF1, MacroCheck::Valid}, CheckCase{0x07, 0xF2, MacroCheck::Valid},
                      CheckCase{0x07, 0xF3, MacroCheck::UnsupportedKey},
                      CheckCase{0x07, 0xF4, MacroCheck::UnsupportedKey},
                      CheckCase{0x07, 0xF5, MacroCheck::UnsupportedKey},
                      CheckCase{0x07, 0xF6, MacroCheck::UnsupportedKey}, CheckCase{0x40, 0xF6, MacroCheck::Valid},
                      // Everything outside F0..F6 is accepted whatever the mask.
                      CheckCase{0, 0xEF, MacroCheck::Valid}, CheckCase{0, 0xF7, MacroCheck::Valid},
                      CheckCase{0, 0xFFFF, MacroCheck::Valid}));

// A record that has both a wrong magic and a refused key reports BadMagic, so the magic is checked
// first.
TEST(CheckMacroRecord, MagicFirstAndOnlyTheListCounts) {
    MacroRecord r = NewMacroRecord(u"m", 1);
    r.events[0] = MacroEvent{0xF5, 0, 0};
    r.dwMagicNumber = 0xFAFB88A1;
    EXPECT_EQ(CheckMacroRecord(r, 0), MacroCheck::BadMagic);

    MacroRecord after = NewMacroRecord(u"m", 1);
    after.events[0] = MacroEvent{0x41, 1, 0};
    after.events[2] = MacroEvent{0xF5, 0, 0};  // behind the end of the list
    // events[1] is zero and ends the list, so the 0xF5 in events[2] is never checked.
    EXPECT_EQ(CheckMacroRecord(after, 0), MacroCheck::Valid);
}

}  // namespace
}  // namespace pexon
