#include "keys/HidUsage.h"

#include "keys/KeyEntry.h"

#include <array>
#include <cstddef>

namespace pexon {
namespace {

struct UsageRange {
    uint8_t firstUsage;
    uint8_t firstVk;
    uint8_t count;
};

// usage ← virtual-key code, runs of consecutive codes written as one row.
constexpr UsageRange kUsageRanges[] = {
    {4, 65, 26},    // A..Z
    {30, 49, 9},    // 1..9
    {39, 48, 1},    // 0
    {40, 13, 1},    // Enter
    {41, 27, 1},    // Esc
    {42, 8, 1},     // Backspace
    {43, 9, 1},     // Tab
    {44, 32, 1},    // Space
    {45, 189, 1},   // - _
    {46, 187, 1},   // = +
    {47, 219, 1},   // [ {
    {48, 221, 1},   // ] }
    {49, 220, 1},   // \ |
    {51, 186, 1},   // ; :
    {52, 222, 1},   // ' "
    {53, 192, 1},   // ` ~
    {54, 188, 1},   // ,
    {55, 190, 1},   // .
    {56, 191, 1},   // /
    {57, 20, 1},    // CapsLock
    {58, 112, 12},  // F1..F12
    {70, 44, 1},    // PrintScreen
    {71, 145, 1},   // Scroll Lock
    {72, 19, 1},    // Pause
    {73, 45, 1},    // Insert
    {74, 36, 1},    // Home
    {75, 33, 1},    // PageUp
    {76, 46, 1},    // Delete
    {77, 35, 1},    // End
    {78, 34, 1},    // PageDown
    {79, 39, 1},    // Right
    {80, 37, 1},    // Left
    {81, 40, 1},    // Down
    {82, 38, 1},    // Up
    {83, 144, 1},   // NumLock
    {84, 111, 1},   // keypad /
    {85, 106, 1},   // keypad *
    {86, 109, 1},   // keypad -
    {87, 107, 1},   // keypad +
    {88, 253, 1},   // keypad Enter
    {89, 97, 9},    // keypad 1..9
    {98, 96, 1},    // keypad 0
    {99, 110, 1},   // keypad .
    {100, 226, 1},  // the extra key beside left Shift
    {101, 93, 1},   // App
    {133, 194, 1},  // keypad , (Brazilian)
    {135, 193, 1},  // the Brazilian / key
    {224, 162, 1},  // left Ctrl
    {225, 160, 1},  // left Shift
    {226, 164, 1},  // left Alt
    {227, 91, 1},   // left Win
    {228, 163, 1},  // right Ctrl
    {229, 161, 1},  // right Shift
    {230, 165, 1},  // right Alt
    {231, 92, 1},   // right Win
};

struct UsageTable {
    std::array<uint8_t, 256> usage{};
    int pairs = 0;
    bool duplicate = false;
};

constexpr UsageTable BuildUsageTable() {
    UsageTable t;
    for (const UsageRange& r : kUsageRanges) {
        for (int i = 0; i < r.count; ++i) {
            uint8_t& slot = t.usage[static_cast<std::size_t>(r.firstVk + i)];
            t.duplicate = t.duplicate || slot != 0;
            slot = static_cast<uint8_t>(r.firstUsage + i);
            ++t.pairs;
        }
    }
    return t;
}

constexpr UsageTable kUsageTable = BuildUsageTable();
static_assert(kUsageTable.pairs == 107, "the devices know 107 keys");
static_assert(!kUsageTable.duplicate, "a virtual-key code has one usage");

}  // namespace

uint8_t HidUsageOfVk(uint32_t vk) {
    return vk < kUsageTable.usage.size() ? kUsageTable.usage[vk] : 0;
}

uint8_t FireKeyUsage(uint8_t vk) {
    switch (vk) {
        case 91: return 0xE3;   // left Win
        case 92: return 0xE7;   // right Win
        case 160: return 0xE1;  // left Shift
        case 161: return 0xE5;  // right Shift
        case 162: return 0xE0;  // left Ctrl
        case 163: return 0xE4;  // right Ctrl
        case 164: return 0xE2;  // left Alt
        case 165: return 0xE6;  // right Alt
        default: return vk >= 240 && vk <= 246 ? vk : HidUsageOfVk(vk);
    }
}

uint16_t ConsumerUsageOf(uint32_t value) {
    switch (value) {
        case kMediaPlayer: return 0x183;
        case kMediaPlayPause: return 0xCD;
        case kMediaStop: return 0xB7;
        case kMediaPreviousTrack: return 0xB6;
        case kMediaNextTrack: return 0xB5;
        case kMediaVolumeUp: return 0xE9;
        case kMediaVolumeDown: return 0xEA;
        case kMediaMute: return 0xE2;
        case kMediaMail: return 0x18A;
        case kMediaCalculator: return 0x192;
        case kMediaExplorer: return 0x194;
        case kMediaSearch: return 0x221;
        case kMediaBrowserHome: return 0x223;
        case kMediaBrowserBack: return 0x224;
        case kMediaBrowserForward: return 0x225;
        case kMediaBrowserStop: return 0x226;
        case kMediaBrowserRefresh: return 0x227;
        case kMediaBrowserFavourites: return 0x22A;
        default: return 0;
    }
}

}  // namespace pexon
