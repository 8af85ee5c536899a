// The profile record: every setting of the mouse, the keyboard and the pad in one 29888-byte
// block. The same bytes are kept in memory, stored slot by slot in pro.dct and carried at the
// start of an exported .bk file, so every field sits at a fixed offset.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "keys/KeyEntry.h"
#include "platform/Types.h"

namespace pexon {

// The files hold the record byte for byte in little-endian order.
static_assert(std::endian::native == std::endian::little, "profile records are stored in host order");

// Array sizes of the record (prefixed, as the catalogue's tables have other sizes).
constexpr uint32_t kProfileMagic = 0xFCFB7795;
constexpr size_t kProfileNameUnits = 20;     // 19 characters and the terminating zero
constexpr size_t kLinkedProgramUnits = 260;  // 259 characters and the terminating zero
constexpr size_t kProKbKeySlots = 150;       // entries 0..131 are keys, the rest stay zero
constexpr size_t kProKbKeys = 132;
constexpr size_t kProKbLedModes = 18;
constexpr size_t kProGameGroups = 15;
constexpr size_t kProGroupColours = 150;     // indexed by the key's matrix index
constexpr size_t kProGestures = 7;
constexpr size_t kProMsKeyModes = 3;
constexpr size_t kProMsButtons = 21;
constexpr size_t kProDpiLevels = 10;
constexpr size_t kProMsLedModes = 14;
constexpr size_t kProPadLedModes = 11;

// One lighting mode. The words mean different things per device; the names follow the
// keyboard's use of the first four.
struct LedMode {
    uint32_t speed = 0;           // 0: keyboard speed; mouse and pad: effect parameter (low 4 bits)
    uint32_t brightness = 0;      // 4: keyboard brightness; mouse/pad level
    uint32_t direction = 0;       // 8: keyboard direction; mouse/pad colour mode
    uint32_t option = 0;          // 12: colour-cycle option (mouse: effect-8 flag)
    ColorRef colour[7] = {};      // 16: colour slots 0..6
    uint32_t colourMask = 0;      // 44: mouse and pad: bit n = colour slot n in use
    uint32_t colourIndex = 0;     // 48: keyboard: the colour slot the mode shows
    uint32_t extra = 0;           // 52
};
static_assert(sizeof(LedMode) == 56);
static_assert(offsetof(LedMode, colour) == 16);
static_assert(offsetof(LedMode, colourMask) == 44);
static_assert(offsetof(LedMode, colourIndex) == 48);
static_assert(offsetof(LedMode, extra) == 52);

struct DpiLevel {
    int32_t x = 0;
    int32_t y = 0;
    ColorRef colour = 0;
    int32_t disabled = 0;  // 1 = level not used
};
static_assert(sizeof(DpiLevel) == 16);

// The Windows mouse settings a profile carries.
struct SysMouseParams {
    int32_t wheelLines = 0;       // -1 = one screen per notch
    int32_t doubleClickTime = 0;  // ms
    int32_t pointerSpeed = 0;     // 1..20
    int32_t pointerPrecision = 0; // 0/1
    int32_t pointerTrails = 0;
};
static_assert(sizeof(SysMouseParams) == 20);

// Record offsets 616..23228.
struct ProfileKeyboard {
    uint32_t keyLayer = 0;                                   // 616: always 0, one layer
    uint32_t reserved1 = 0;                                  // 620
    KeyEntry keys[kProKbKeySlots];                        // 624
    uint32_t curLedMode = 0;                                 // 12624: index into ledModes
    LedMode ledModes[kProKbLedModes];                     // 12628
    uint32_t mode2Off = 0;                                   // 13636: second mode box not ticked
    uint16_t curGameGroup = 0;                               // 13640: 0..14
    uint8_t groupChanged[kProGameGroups] = {};                  // 13642
    uint8_t reserved2[3] = {};                               // 13657
    ColorRef groupColours[kProGameGroups][kProGroupColours] = {};  // 13660
    KeyEntry gestures[kProGestures];                       // 22660
    ColorRef group1Colour = 0;                               // 23220: single colour of game group 1
    ColorRef group3Colour = 0;                               // 23224: single colour of game group 3
};
static_assert(sizeof(ProfileKeyboard) == 23228 - 616);

// Record offsets 23228..29268.
struct ProfileMouse {
    uint32_t curKeyMode = 0;                                 // 23228: 0..2
    uint32_t reserved = 0;                                   // 23232
    KeyEntry keys[kProMsKeyModes][kProMsButtons];            // 23236, 24916, 26596
    SysMouseParams sysParams;                                // 28276
    uint32_t sensorId = 0;                                   // 28296: sensor the DPI levels were made for
    DpiLevel dpi[kProDpiLevels];                                // 28300
    uint32_t xySeparate = 0;                                 // 28460
    uint32_t rate[kProMsKeyModes] = {};                      // 28464: report-rate code per key mode
    uint32_t curLedMode = 0;                                 // 28476
    LedMode ledModes[kProMsLedModes];                        // 28480
    uint32_t extraLight = 0;                                 // 29264
};
static_assert(sizeof(ProfileMouse) == 29268 - 23228);

// Record offsets 29268..29888.
struct ProfilePad {
    uint32_t curLedMode = 0;                                 // 29268
    LedMode ledModes[kProPadLedModes];                          // 29272
};
static_assert(sizeof(ProfilePad) == 29888 - 29268);

struct Profile {
    uint32_t reserved0 = 0;                                  // 0
    uint32_t dwMagicNumber = 0;                              // 4
    uint32_t profileId = 0;                                  // 8: 0 = free slot
    char16_t linkedProgram[kLinkedProgramUnits] = {};        // 12
    char16_t name[kProfileNameUnits] = {};                   // 532
    uint8_t reserved1[40] = {};                              // 572
    uint32_t kbLedModeSel = 0;                               // 612: 1 = first keyboard mode box ticked
    ProfileKeyboard kb;                                      // 616
    ProfileMouse ms;                                         // 23228
    ProfilePad pad;                                          // 29268
};

constexpr size_t kProfileSize = 29888;
static_assert(sizeof(Profile) == kProfileSize);
static_assert(std::is_trivially_copyable_v<Profile>);
static_assert(std::is_standard_layout_v<Profile>);

// Header.
static_assert(offsetof(Profile, reserved0) == 0);
static_assert(offsetof(Profile, dwMagicNumber) == 4);
static_assert(offsetof(Profile, profileId) == 8);
static_assert(offsetof(Profile, linkedProgram) == 12);
static_assert(offsetof(Profile, name) == 532);
static_assert(offsetof(Profile, reserved1) == 572);
static_assert(offsetof(Profile, kbLedModeSel) == 612);
// Keyboard block.
static_assert(offsetof(Profile, kb) == 616);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, keyLayer) == 616);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, reserved1) == 620);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, keys) == 624);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, curLedMode) == 12624);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, ledModes) == 12628);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, mode2Off) == 13636);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, curGameGroup) == 13640);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, groupChanged) == 13642);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, reserved2) == 13657);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, groupColours) == 13660);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, gestures) == 22660);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, group1Colour) == 23220);
static_assert(offsetof(Profile, kb) + offsetof(ProfileKeyboard, group3Colour) == 23224);
// Mouse block.
static_assert(offsetof(Profile, ms) == 23228);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, curKeyMode) == 23228);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, reserved) == 23232);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, keys) == 23236);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, keys) + sizeof(KeyEntry) * kProMsButtons == 24916);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, keys) + sizeof(KeyEntry) * kProMsButtons * 2 == 26596);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, sysParams) == 28276);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, sensorId) == 28296);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, dpi) == 28300);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, xySeparate) == 28460);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, rate) == 28464);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, curLedMode) == 28476);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, ledModes) == 28480);
static_assert(offsetof(Profile, ms) + offsetof(ProfileMouse, extraLight) == 29264);
// Pad block.
static_assert(offsetof(Profile, pad) == 29268);
static_assert(offsetof(Profile, pad) + offsetof(ProfilePad, curLedMode) == 29268);
static_assert(offsetof(Profile, pad) + offsetof(ProfilePad, ledModes) == 29272);

// The name as shown: at most 19 characters, up to the first zero, never read past the field
// (a record from a file need not carry the terminating zero).
std::u16string ProfileName(const Profile& profile);
// Stores the first 19 characters and clears the rest of the field.
void SetProfileName(Profile& profile, std::u16string_view name);

// The linked program: at most 259 characters, up to the first zero, within the field.
std::u16string LinkedProgram(const Profile& profile);
void SetLinkedProgram(Profile& profile, std::u16string_view program);

}  // namespace pexon
