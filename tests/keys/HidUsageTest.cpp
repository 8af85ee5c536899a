/*
 * Checks the table that maps a one-byte virtual key code to a USB HID keyboard usage, and the
 * fire-key conversion built on it. The first test compares every code from 0 to 255 with a
 * hand-written map, and any code the map lacks must give 0. The other tests cover codes above one
 * byte and the fire-key rules for modifiers and mouse codes.
 */
#include "keys/HidUsage.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace pexon {
namespace {

// The devices' usage list, usage:code, written out from the keyboard's usage table.
std::map<uint32_t, int> ExpectedUsages() {
    // The map is keyed by virtual key code and holds the usage. The runs rely on letters, digits,
    // F-keys and keypad digits being consecutive in both numberings; for example, 'C' (67) maps to
    // 6.
    std::map<uint32_t, int> usageOfVk;
    for (int i = 0; i < 26; ++i) usageOfVk[65 + i] = 4 + i;    // A..Z
    for (int i = 0; i < 9; ++i) usageOfVk[49 + i] = 30 + i;    // 1..9
    for (int i = 0; i < 12; ++i) usageOfVk[112 + i] = 58 + i;  // F1..F12
    for (int i = 0; i < 9; ++i) usageOfVk[97 + i] = 89 + i;    // keypad 1..9
    // Each pair is written usage first, code second, the reverse of the map. Digit 0 (48) and
    // keypad 0 (96) are here because their usages, 39 and 98, break the runs.
    const std::pair<int, uint32_t> singles[] = {
        {39, 48},   {40, 13},   {41, 27},   {42, 8},    {43, 9},    {44, 32},   {45, 189},
        {46, 187},  {47, 219},  {48, 221},  {49, 220},  {51, 186},  {52, 222},  {53, 192},
        {54, 188},  {55, 190},  {56, 191},  {57, 20},   {70, 44},   {71, 145},  {72, 19},
        {73, 45},   {74, 36},   {75, 33},   {76, 46},   {77, 35},   {78, 34},   {79, 39},
        {80, 37},   {81, 40},   {82, 38},   {83, 144},  {84, 111},  {85, 106},  {86, 109},
        {87, 107},  {88, 253},  {98, 96},   {99, 110},  {100, 226}, {101, 93},  {133, 194},
        {135, 193}, {224, 162}, {225, 160}, {226, 164}, {227, 91},  {228, 163}, {229, 161},
        {230, 165}, {231, 92},
    };
    for (const auto& [usage, vk] : singles) {
        usageOfVk[vk] = usage;
    }
    return usageOfVk;
}

TEST(HidUsage, EveryCodeMapsAsTheUsageListSays) {
    const std::map<uint32_t, int> expected = ExpectedUsages();
    // The runs give 56 codes and the singles give 51. The size check fails if two entries share a
    // code and one overwrote the other.
    ASSERT_EQ(expected.size(), 107u);
    for (uint32_t vk = 0; vk < 256; ++vk) {
        SCOPED_TRACE(vk);
        const auto it = expected.find(vk);
        EXPECT_EQ(HidUsageOfVk(vk), it != expected.end() ? it->second : 0);
    }
}

TEST(HidUsage, CodesBeyondOneByteHaveNoUsage) {
    EXPECT_EQ(HidUsageOfVk(256), 0);
    EXPECT_EQ(HidUsageOfVk(256 + 65), 0);  // not wrapped onto 'A'
    EXPECT_EQ(HidUsageOfVk(0xFFFFFFFFu), 0);
}

TEST(HidUsage, AFireKeyIsAModifierUsageAMouseCodeOrAKeyUsage) {
    // The modifier codes become usages 0xE0..0xE7, the same values the usage map gives them, so
    // left Ctrl (162) gives 0xE0.
    const std::pair<uint8_t, uint8_t> cases[] = {
        {91, 0xE3},  {92, 0xE7},  {160, 0xE1}, {161, 0xE5}, {162, 0xE0}, {163, 0xE4},
        {164, 0xE2}, {165, 0xE6},                  // the eight modifiers
        {240, 240},  {243, 243},  {246, 246},      // mouse buttons and tilts stay as they are
        {'A', 0x04}, {0x70, 0x3A},                 // A and F1 by the keyboard usage table
        {247, 0},                                  // past the tilts: no usage
    };
    for (const auto& [vk, usage] : cases) EXPECT_EQ(FireKeyUsage(vk), usage) << int(vk);
}

}  // namespace
}  // namespace pexon
