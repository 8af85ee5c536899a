// Every edit of a profile on the reference catalogue: what it stores, what it refuses in the
// program's own words, and that a refusal leaves the profile exactly as it was.
#include <cstring>
#include <functional>

#include "catalogue/Sensors.h"
#include "macro/MacroList.h"
#include "profiles/edits/ButtonEdits.h"
#include "profiles/edits/DpiEdits.h"
#include "profiles/edits/KeyEdits.h"
#include "profiles/edits/KeyMode.h"
#include "profiles/edits/LightingEdits.h"
#include "profiles/edits/ProfileEdits.h"
#include "profiles/edits/RateEdits.h"
#include "profiles/edits/SystemEdits.h"
#include "tests/profiles/edits/ReferenceProfile.h"

namespace pexon::test {
namespace {

// The function codes the rows assign, each built from a kind and a code within it: a right click
// for the rule that a key mode keeps its left click, and volume up and mute as plain functions the
// rows store and read back.
constexpr FunctionCode kRightClick = MakeFunid(kKindMouseButton, kMouseRightClick);
constexpr FunctionCode kVolumeUp = MakeFunid(kKindMedia, kMediaVolumeUp);
constexpr FunctionCode kMute = MakeFunid(kKindMedia, kMediaMute);
// Key 5 of the reference keyboard: a plain key stroke.
constexpr int kKey = 5;

// Loads the reference catalogue and its profile through ReferenceProfileTest and adds the macro
// list the key edits are given; the base TearDown puts back the catalogue the rows change.
class ProfileEdits : public ReferenceProfileTest {
protected:
    void SetUp() override {
        ReferenceProfileTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // macros would be added on top of a catalogue that did not load.
        if (HasFatalFailure()) return;
        // Adds ids 1 to 34, all named u"m". RunLimitOfMacros uses 1 to 32, and the rows pick 7,
        // one of those, and 33, one past them, so every id a row names is in the list.
        for (uint32_t id = 1; id <= 34; ++id) macros.Add(NewMacroRecord(u"m", id));
    }
    // The keys run 32 distinct macros, the keyboard's limit (64 slots, but 32 buffers of 128
    // bytes fill the macro area).
    static void RunLimitOfMacros(Profile& p) {
        // Keys 41 to 72 each run one macro, key 40 + id running id 1 to 32, which keeps kKey free
        // for the edit. Each entry has the macro kind with code 0, and the id goes into dwMacroId.
        for (uint32_t id = 1; id <= 32; ++id) p.kb.keys[40 + id] = Entry(MakeFunid(kKindMacro, 0), id);
    }
    // The pad effect's name as the loaded texts give it, so the expected refusals quote the same
    // name the program does.
    static std::u16string PadEffect(int e) { return LightEffectName(LightDevice::Pad, e); }

    // Passed to each key edit; it holds the 34 records SetUp adds.
    MacroList macros;
};

// One case of the table: how to prepare the profile, the edit, and what must hold after it. The
// row is stored when refusal is empty; otherwise it must be refused with that text.
struct Row {
    // Shown by SCOPED_TRACE on each failure of the row.
    const char* name;
    // Runs before the snapshot is taken, so what it sets is the starting state and does not count
    // as the edit's change. It may also change gVar, which the loop puts back after the row.
    std::function<void(Profile&)> setUp;
    // Its EditResult is checked against refusal, flags and bChanged.
    std::function<EditResult(Profile&)> edit;
    std::u16string refusal;  // empty: stored
    std::function<int64_t(const Profile&)> field;  // the value the edit is about, afterwards
    // Compared with field after either outcome: the stored value, or, for a refusal, the value the
    // profile kept.
    int64_t expected = 0;
    uint32_t flags = 0;     // apply flags when stored
    bool bChanged = true;   // when stored
    bool bRefusalStart = false;  // the refusal starts with `refusal` (it goes on with a list)
};

// Runs the table row by row, each on a new profile. A stored edit must report its row's flags and
// changed state, and that change must show in the bytes. A refused edit must give the row's text
// and leave every byte as it was.
TEST_F(ProfileEdits, EachEditStoresOrRefusesAndARefusalChangesNothing) {
    // For rows that edit the profile exactly as CreateProfile makes it.
    const auto none = [](Profile&) {};
    // Makes a setup that first selects effect e on device d. ASSERT_TRUE requires that selection
    // to be stored, since the row's edit is about a control of that effect.
    const auto onEffect = [](LightDevice d, int e) { return [d, e](Profile& p) { ASSERT_TRUE(SetLightEffect(p, d, e)); }; };
    // The same for the keyboard, through its own effect setter.
    const auto onKbEffect = [](int e) { return [e](Profile& p) { ASSERT_TRUE(SetKbLightEffect(p, e)); }; };
    // The keyboard effect the game-group rows select, two below the catalogue's effect count.
    const int perKey = int(gVar.kb.EffectNum) - 2;
    // The index into groupColours for key kKey, taken from the catalogue; the painting rows read
    // their colour back at it.
    const int keyMatrix = gVar.kb.keys[kKey].nMatrixIndex;
    const ColorRef green = 0x00FF00;
    // One character over the 19 a profile name holds. The assertion keeps the literal at exactly
    // 20, so the refused row tests that boundary next to the stored 19-character name.
    const std::u16string longName = u"Twenty characters ok";
    ASSERT_EQ(longName.size(), 20u);
    // Indices in the edits count from zero and the refusals count from one: DPI level 6 is refused
    // as '7', key mode 3 as '4', key 199 as #200 and colour slot 7 as 8. Rate codes are written
    // with their hex digits, so 0x333 shows as '333'. Three stored rows carry flags 0: the
    // key-assignment box, the name and the linked program. "The value it holds" stores but reports
    // no change. The trailing true, true of the effect rows marks a refusal that is checked by its
    // start.
    const Row rows[] = {
        // DPI levels
        {"a step of the sensor", none, [](Profile& p) { return SetDpiValue(p, 1, 2500); }, {},
         [](const Profile& p) { return p.ms.dpi[1].x * 100000 + p.ms.dpi[1].y; }, 2500 * 100000 + 2500, APPLY_GENERAL},
        {"a step the sensor lacks", none, [](Profile& p) { return SetDpiValue(p, 1, 2345); },
         u"the sensor 0x3360 has no DPI step '2345' (its steps run from 500 to 24000)",
         [](const Profile& p) { return p.ms.dpi[1].x; }, 1600},
        {"a level the sensor lacks", none, [](Profile& p) { return SetDpiValue(p, 6, 800); },
         u"invalid DPI level '7': the mouse has levels 1 to 6", [](const Profile& p) { return p.ms.dpi[6].x; }, 0},
        {"X and Y apart", none, [](Profile& p) { return SetDpiValue(p, 2, 800, 1600); }, {},
         [](const Profile& p) { return p.ms.xySeparate; }, 1, APPLY_GENERAL},
        {"the value it holds", none, [](Profile& p) { return SetDpiValue(p, 0, p.ms.dpi[0].x); }, {},
         [](const Profile& p) { return p.ms.dpi[0].x; }, 800, APPLY_GENERAL, false},
        {"the last level on stays on", [](Profile& p) { for (int i = 1; i < 6; ++i) p.ms.dpi[i].disabled = 1; },
         [](Profile& p) { return SetDpiLevelOn(p, 0, false); }, Text("tc_ms13"),
         [](const Profile& p) { return p.ms.dpi[0].disabled; }, 0},
        {"another level goes off", none, [](Profile& p) { return SetDpiLevelOn(p, 3, false); }, {},
         [](const Profile& p) { return p.ms.dpi[3].disabled; }, 1, APPLY_GENERAL},
        {"a level's colour", none, [&](Profile& p) { return SetDpiColour(p, 0, green); }, {},
         [](const Profile& p) { return p.ms.dpi[0].colour; }, green, APPLY_GENERAL},
        {"X and Y linked again", [](Profile& p) { p.ms.xySeparate = 1, p.ms.dpi[2].x = 800, p.ms.dpi[2].y = 1600; },
         [](Profile& p) { return SetXySeparate(p, false); }, {}, [](const Profile& p) { return p.ms.dpi[2].y; }, 800,
         APPLY_GENERAL},
        {"a colour for a level the sensor lacks", none, [&](Profile& p) { return SetDpiColour(p, 9, green); },
         u"invalid DPI level '10': the mouse has levels 1 to 6", [](const Profile& p) { return p.ms.dpi[9].colour; }, 0},
        {"X and Y apart on a sensor of one value", [](Profile&) { gVar.pSensorCfg = FindSensorCfg(0x3325); },
         [](Profile& p) { return SetXySeparate(p, true); }, u"the sensor 0x3325 takes one DPI value for X and Y",
         [](const Profile& p) { return p.ms.xySeparate; }, 0},
        // report rates
        {"a rate the sensor offers", none, [](Profile& p) { return SetReportRate(p, 0, 0x500); }, {},
         [](const Profile& p) { return p.ms.rate[0]; }, 0x500, APPLY_GENERAL},
        {"a rate the sensor lacks", none, [](Profile& p) { return SetReportRate(p, 0, 0x333); },
         u"invalid report rate '333': the mouse offers 125, 250, 500, 1000 Hz", [](const Profile& p) { return p.ms.rate[0]; },
         0x1000},
        {"a rate only the other sensor offers",
         [](Profile&) {
             // Makes 0x3325 the current sensor, so the edit is judged by its rates and not by
             // those of the 0x3360.
             SensorCfg* other = FindSensorCfg(0x3325);
             // Stops the setup before the pointer is used if the catalogue has no such sensor.
             ASSERT_NE(other, nullptr);
             // Clearing the fourth rate code leaves three rates. The refusal then lists 125, 250,
             // 500 Hz, 0x1000 is refused, and the profile keeps the 0x1000 it had.
             other->rateCode[3] = 0;
             gVar.pSensorCfg = other;
         },
         [](Profile& p) { return SetReportRate(p, 1, 0x1000); }, u"invalid report rate '1000': the mouse offers 125, 250, 500 Hz",
         [](const Profile& p) { return p.ms.rate[1]; }, 0x1000},
        {"a key mode the mouse lacks", none, [](Profile& p) { return SetReportRate(p, 3, 0x500); },
         u"invalid key mode '4': the mouse has key modes 1 to 3", [](const Profile& p) { return p.ms.rate[0]; }, 0x1000},
        // mouse buttons
        {"a button's function in one mode", none, [](Profile& p) { return SetButtonFunction(p, 0, 4, Entry(kVolumeUp)); }, {},
         [](const Profile& p) { return p.ms.keys[0][4].funid; }, kVolumeUp, APPLY_KEYS},
        {"a key mode left without a left click", none, [](Profile& p) { return SetButtonFunction(p, 0, 0, Entry(kRightClick)); },
         Text("tc_ms12"), [](const Profile& p) { return p.ms.keys[0][0].funid; }, kFunLeftClick},
        {"a locked button", none, [](Profile& p) { return SetButtonFunction(p, 0, 7, Entry(kVolumeUp)); },
         u"button 8 of this mouse cannot be given another function", [](const Profile& p) { return p.ms.keys[0][7].funid; },
         kFunModeSwitch},
        {"the key-mode switch goes to every mode", none, [](Profile& p) { return SetButtonFunction(p, 1, 5, Entry(kFunModeSwitch)); },
         {}, [](const Profile& p) { return p.ms.keys[2][5].funid; }, kFunModeSwitch, APPLY_KEYS},
        {"a button's default again", [](Profile& p) { p.ms.keys[1][9] = Entry(kMute); },
         [](Profile& p) { return ResetButtonFunction(p, 1, 9); }, {}, [](const Profile& p) { return p.ms.keys[1][9].funid; },
         gVar.ms.keyTable[1][9].funid, APPLY_KEYS},
        {"a slot the mouse's identity takes", [](Profile& p) { p.ms.keys[2][9] = Entry(kMute); },
         [](Profile& p) { return ResetButtonFunction(p, 2, 9); }, IdentitySlotReason(2, 9),
         [](const Profile& p) { return p.ms.keys[2][9].funid; }, kMute},
        // keyboard keys
        {"a key's function resets its Fn layer", [](Profile& p) { p.kb.keys[kKey].fn.funid = kVolumeUp; },
         [&](Profile& p) { return AssignKeyFunction(p, kKey, Entry(kMute), macros); }, {},
         [](const Profile& p) { return p.kb.keys[kKey].fn.funid; }, gVar.kb.keys[kKey].fn.funid, APPLY_KEYS},
        {"a macro the keys run already", RunLimitOfMacros,
         [&](Profile& p) { return AssignKeyFunction(p, kKey, Entry(MakeFunid(kKindMacro, 0), 7), macros); }, {},
         [](const Profile& p) { return p.kb.keys[kKey].dwMacroId; }, 7, APPLY_KEYS},
        {"the 33rd macro", RunLimitOfMacros,
         [&](Profile& p) { return AssignKeyFunction(p, kKey, Entry(MakeFunid(kKindMacro, 0), 33), macros); }, Text("tc_msg26"),
         [](const Profile& p) { return p.kb.keys[kKey].funid; }, gVar.kb.keys[kKey].funid},
        {"a key the keyboard lacks", none, [&](Profile& p) { return AssignKeyFunction(p, 199, Entry(kMute), macros); },
         FormatU16("invalid key #200: the keyboard has keys #1 to #%d", gVar.kb.nKeyCount),
         [](const Profile& p) { return p.kb.keys[kKey].funid; }, gVar.kb.keys[kKey].funid},
        {"a key's default again", [](Profile& p) { p.kb.keys[kKey] = Entry(kMute); },
         [&](Profile& p) { return ResetKeyFunction(p, kKey, macros); }, {},
         [](const Profile& p) { return p.kb.keys[kKey].funid; }, gVar.kb.keys[kKey].funid, APPLY_KEYS},
        // mouse and pad lighting
        {"an effect of the pad", none, [](Profile& p) { return SetLightEffect(p, LightDevice::Pad, 2); }, {},
         [](const Profile& p) { return p.pad.curLedMode; }, 2, APPLY_GENERAL},
        {"an effect chosen anew selects only colours it shows", [](Profile& p) { p.pad.ledModes[1].colourMask = 0x7F; },
         [](Profile& p) { return SetLightEffect(p, LightDevice::Pad, 1); }, {},
         [](const Profile& p) { return p.pad.ledModes[1].colourMask; }, 1, APPLY_GENERAL},
        {"an effect the pad lacks", none, [](Profile& p) { return SetLightEffect(p, LightDevice::Pad, 42); },
         u"the pad has no lighting effect '42' (it has 0 ", [](const Profile& p) { return p.pad.curLedMode; },
         3, 0, true, true},
        {"a control the effect lacks", onEffect(LightDevice::Pad, 1), [](Profile& p) { return SetLightSpeed(p, LightDevice::Pad, 2); },
         u"the pad's effect 1 (" + PadEffect(1) + u") has no speed", [](const Profile& p) { return p.pad.ledModes[1].speed; },
         2},
        {"a brightness step", onEffect(LightDevice::Pad, 1), [](Profile& p) { return SetLightBrightness(p, LightDevice::Pad, 0x70); },
         {}, [](const Profile& p) { return p.pad.ledModes[1].brightness; }, 0x70, APPLY_GENERAL},
        {"a brightness between the steps", onEffect(LightDevice::Pad, 1),
         [](Profile& p) { return SetLightBrightness(p, LightDevice::Pad, 0x85); },
         u"invalid brightness '85': the pad offers 20, 50, 70, 100 (%)", [](const Profile& p) { return p.pad.ledModes[1].brightness; },
         256},
        {"colours stop the cycle", [&](Profile& p) { onEffect(LightDevice::Pad, 3)(p), p.pad.ledModes[3].option = 1; },
         [&](Profile& p) {
             // Two colours, green then blue. The expected 30 packs colourMask 3 (the first two
             // slots selected) with option 0, so the setup's option 1 is switched off.
             const ColorRef two[] = {green, 0x0000FF};
             return SetLightColours(p, LightDevice::Pad, two);
         },
         {}, [](const Profile& p) { return p.pad.ledModes[3].colourMask * 10 + p.pad.ledModes[3].option; }, 30, APPLY_GENERAL},
        {"more colours than the effect shows", onEffect(LightDevice::Pad, 3),
         [](Profile& p) { return SetLightColours(p, LightDevice::Pad, std::vector<ColorRef>(8, 0x123456)); },
         u"the pad's effect 3 (" + PadEffect(3) + u") shows 7 colour(s), not 8",
         [](const Profile& p) { return p.pad.ledModes[3].colour[0]; }, 0x0000FF},
        {"the last colour selected stays", [&](Profile& p) { onEffect(LightDevice::Pad, 3)(p), p.pad.ledModes[3].colourMask = 4; },
         [](Profile& p) { return SelectLightSwatch(p, LightDevice::Pad, 2, false); },
         u"the pad's effect 3 (" + PadEffect(3) + u") keeps one colour to show",
         [](const Profile& p) { return p.pad.ledModes[3].colourMask; }, 4},
        {"a second colour selected", [&](Profile& p) { onEffect(LightDevice::Pad, 3)(p), p.pad.ledModes[3].colourMask = 4; },
         [](Profile& p) { return SelectLightSwatch(p, LightDevice::Pad, 0, true); }, {},
         [](const Profile& p) { return p.pad.ledModes[3].colourMask; }, 5, APPLY_GENERAL},
        {"a direction of the pad", onEffect(LightDevice::Pad, 0),
         [](Profile& p) { return SetLightDirection(p, LightDevice::Pad, kPadLightClockwise); }, {},
         [](const Profile& p) { return p.pad.ledModes[0].direction; }, kPadLightClockwise, APPLY_GENERAL},
        {"a direction the pad lacks", onEffect(LightDevice::Pad, 0),
         [](Profile& p) { return SetLightDirection(p, LightDevice::Pad, kMouseLightUp); },
         u"invalid direction 3: clockwise or anticlockwise", [](const Profile& p) { return p.pad.curLedMode; }, 0},
        {"an effect without a colour cycle", onEffect(LightDevice::Pad, 1),
         [](Profile& p) { return SetLightCycle(p, LightDevice::Pad, true); },
         u"the pad's effect 1 (" + PadEffect(1) + u") has no colour cycle", [](const Profile& p) { return p.pad.curLedMode; }, 1},
        {"a colour slot the effect does not show", onEffect(LightDevice::Pad, 3),
         [](Profile& p) { return SetLightSwatch(p, LightDevice::Pad, 7, 0x123456); },
         u"invalid colour 8: the effect shows colours 1 to 7", [](const Profile& p) { return p.pad.curLedMode; }, 3},
        {"a colour slot picked", [&](Profile& p) { onEffect(LightDevice::Pad, 3)(p), p.pad.ledModes[3].colourMask = 1; },
         [&](Profile& p) { return SetLightSwatch(p, LightDevice::Pad, 2, green); }, {},
         [](const Profile& p) { return int64_t(p.pad.ledModes[3].colour[2]) * 10 + p.pad.ledModes[3].colourMask; },
         green * 10 + 5, APPLY_GENERAL},
        {"a mouse effect without brightness", onEffect(LightDevice::Mouse, 0),
         [](Profile& p) { return SetLightBrightness(p, LightDevice::Mouse, 0x85); },
         u"the mouse's effect 0 (" + LightEffectName(LightDevice::Mouse, 0) + u") has no brightness",
         [](const Profile& p) { return p.ms.curLedMode; }, 0},
        // keyboard lighting
        {"an effect the keyboard lacks", none, [](Profile& p) { return SetKbLightEffect(p, 20); },
         u"the keyboard has no lighting effect '20' (it has 0 ", [](const Profile& p) { return p.kb.curLedMode; },
         0, 0, true, true},
        {"a keyboard brightness past its steps", onKbEffect(1), [](Profile& p) { return SetKbLightBrightness(p, 5); },
         u"invalid brightness '5': 0 to 4", [](const Profile& p) { return p.kb.curLedMode; }, 1},
        {"a keyboard effect without a direction", onKbEffect(0), [](Profile& p) { return SetKbLightDirection(p, kKbDirLeft); },
         u"the keyboard's effect 0 (" + KbEffectName(0) + u") has no direction", [](const Profile& p) { return p.kb.curLedMode; }, 0},
        {"a keyboard effect without a colour cycle", onKbEffect(0), [](Profile& p) { return SetKbLightCycle(p, true); },
         u"the keyboard's effect 0 (" + KbEffectName(0) + u") has no colour cycle", [](const Profile& p) { return p.kb.curLedMode; }, 0},
        {"a keyboard speed past its steps", onKbEffect(1), [](Profile& p) { return SetKbLightSpeed(p, 5); },
         u"invalid speed '5': 0 to 4", [](const Profile& p) { return p.kb.ledModes[1].speed; }, 4},
        {"a keyboard speed as the page counts it", onKbEffect(1), [](Profile& p) { return SetKbLightSpeed(p, 1); }, {},
         [](const Profile& p) { return p.kb.ledModes[1].speed; }, 2, APPLY_GENERAL},
        {"the keyboard's colour stops the cycle", [&](Profile& p) { onKbEffect(1)(p), p.kb.ledModes[1].option = 1; },
         [&](Profile& p) { return SetKbLightColour(p, green); }, {},
         [](const Profile& p) { return int64_t(p.kb.ledModes[1].colour[0]) * 10 + p.kb.ledModes[1].option; }, green * 10,
         APPLY_GENERAL},
        {"a keyboard effect without a colour", onKbEffect(2), [&](Profile& p) { return SetKbLightColour(p, green); },
         u"the keyboard's effect 2 (" + KbEffectName(2) + u") has no colour",
         [](const Profile& p) { return p.kb.curLedMode; }, 2},
        {"a game group", onKbEffect(perKey), [](Profile& p) { return SetKbGameGroup(p, 2); }, {},
         [](const Profile& p) { return p.kb.curGameGroup; }, 2, APPLY_GENERAL | APPLY_LEDMATRIX},
        {"a game group the keyboard lacks", onKbEffect(perKey), [](Profile& p) { return SetKbGameGroup(p, 9); },
         u"invalid game group '9': 0 to 4 or a group's name", [](const Profile& p) { return p.kb.curGameGroup; }, 0},
        {"a single-colour group's colour", onKbEffect(perKey), [&](Profile& p) { return SetKbGroupColour(p, 1, green); }, {},
         [](const Profile& p) { return p.kb.group1Colour; }, green, APPLY_GENERAL | APPLY_LEDMATRIX},
        {"a per-key group has no one colour", onKbEffect(perKey), [&](Profile& p) { return SetKbGroupColour(p, 2, green); },
         u"game group 2 lights its keys one by one; paint them in the program's window",
         [](const Profile& p) { return p.kb.group1Colour; }, 0x0000FF},
        {"a key painted in its group", onKbEffect(perKey),
         [&](Profile& p) { return PaintKbGroupKeys(p, 2, std::vector<int>{kKey}, green); }, {},
         [&](const Profile& p) { return p.kb.groupColours[2][keyMatrix]; }, green, APPLY_GENERAL | APPLY_LEDMATRIX},
        {"a single-colour group is not painted", onKbEffect(perKey),
         [&](Profile& p) { return PaintKbGroupKeys(p, 3, std::vector<int>{kKey}, green); },
         u"game group 3 lights every key in its one colour", [&](const Profile& p) { return p.kb.groupColours[3][keyMatrix]; },
         0},
        {"the key-assignment box", none, [](Profile& p) { return SetKbLightingMode(p, false); }, {},
         [](const Profile& p) { return p.kbLedModeSel * 10 + p.kb.mode2Off; }, 11, 0},
        // the desktop's mouse settings
        {"a pointer speed of the page", none, [](Profile& p) { return SetPointerSpeed(p, 16); }, {},
         [](const Profile& p) { return p.ms.sysParams.pointerSpeed; }, 16, APPLY_SYSTEM},
        {"a pointer speed between the steps", none, [](Profile& p) { return SetPointerSpeed(p, 3); },
         u"invalid pointer speed 3: one of 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20",
         [](const Profile& p) { return p.ms.sysParams.pointerSpeed; }, 10},
        {"one screen per notch", none, [](Profile& p) { return SetWheelLines(p, kWheelOneScreen); }, {},
         [](const Profile& p) { return p.ms.sysParams.wheelLines; }, -1, APPLY_SYSTEM},
        {"eleven wheel lines", none, [](Profile& p) { return SetWheelLines(p, 11); },
         u"invalid wheel lines 11: 1 to 10, or one screen per notch", [](const Profile& p) { return p.ms.sysParams.wheelLines; },
         3},
        {"a double-click time between the steps", none, [](Profile& p) { return SetDoubleClickTime(p, 300); },
         u"invalid double-click time 300 ms: one of 200, 270, 340, 410, 480, 550, 620, 690, 760, 830 ms",
         [](const Profile& p) { return p.ms.sysParams.doubleClickTime; }, 550},
        {"precision", none, [](Profile& p) { return SetPointerPrecision(p, false); }, {},
         [](const Profile& p) { return p.ms.sysParams.pointerPrecision; }, 0, APPLY_SYSTEM},
        // the profile's own settings
        {"a name of 19 characters", none, [](Profile& p) { return RenameProfile(p, u"Nineteen characters"); }, {},
         [](const Profile& p) { return int64_t(ProfileName(p).size()); }, 19, 0},
        {"a name of 20 characters", none, [&](Profile& p) { return RenameProfile(p, longName); },
         u"a profile name holds at most 19 characters", [](const Profile& p) { return int64_t(ProfileName(p).size()); }, 6},
        {"no name", none, [](Profile& p) { return RenameProfile(p, u""); }, Text("tc_msg21"),
         [](const Profile& p) { return int64_t(ProfileName(p).size()); }, 6},
        {"a linked program", none, [](Profile& p) { return LinkProgram(p, u"game.exe"); }, {},
         [](const Profile& p) { return int64_t(LinkedProgram(p).size()); }, 8, 0},
        {"a program name of 260 characters", none, [](Profile& p) { return LinkProgram(p, std::u16string(260, u'x')); },
         u"a program name holds at most 259 characters", [](const Profile& p) { return int64_t(LinkedProgram(p).size()); }, 0},
    };
    // Every row starts from a new profile and from the catalogue as it was, so no row sees
    // another's changes.
    for (const Row& row : rows) {
        // Adds the row's name to every failure inside this pass.
        SCOPED_TRACE(row.name);
        // Copied before setUp, because some setups change gVar (the current sensor) and the next
        // row must start from the original.
        const GlobalVars catalogue = gVar;
        // Built from the catalogue's defaults, as the fixture's own profile is.
        std::unique_ptr<Profile> p = CreateProfile(u"Edited");
        ASSERT_TRUE(p);
        row.setUp(*p);
        // The state after setUp, kept for the byte comparison. A refusal must leave the profile
        // equal to it, and a stored edit must differ from it exactly when it reports a change.
        const auto before = std::make_unique<Profile>(*p);
        const EditResult result = row.edit(*p);
        // An empty refusal text marks a row that must be stored.
        if (row.refusal.empty()) {
            // On failure, the refusal text is printed, which tells why a row meant to be stored
            // was refused.
            EXPECT_TRUE(result) << Utf16ToUtf8(result.refusal);
            // Must equal the row's flags exactly. For example, the game-group rows give
            // APPLY_GENERAL | APPLY_LEDMATRIX and the desktop rows APPLY_SYSTEM.
            EXPECT_EQ(result.applyFlags, row.flags);
            EXPECT_EQ(result.bChanged, row.bChanged);
            // Checks bChanged against the bytes themselves. An edit that writes the value already
            // there, as "the value it holds" does with level 0's 800, must report false and leave
            // memcmp at 0.
            EXPECT_EQ(result.bChanged, std::memcmp(before.get(), p.get(), sizeof(Profile)) != 0);
        } else {
            // A refused edit converts to false.
            EXPECT_FALSE(result);
            // For rows with bRefusalStart, the refusal goes on with a list, so only its first
            // refusal.size() characters are compared. For example, "... (it has 0 " is matched and
            // the effect names after it are not.
            const std::u16string shown = row.bRefusalStart ? result.refusal.substr(0, row.refusal.size()) : result.refusal;
            // Both sides are turned into UTF-8 strings, so a mismatch prints both texts.
            EXPECT_EQ(Utf16ToUtf8(shown), Utf16ToUtf8(row.refusal));
            EXPECT_EQ(std::memcmp(before.get(), p.get(), sizeof(Profile)), 0) << "a refusal changes nothing";
        }
        // Checked after either outcome. Some rows pack two values into one number: in "a colour
        // slot picked", green * 10 + 5 means slot 2 took green and the mask went from 1 to 5, that
        // is, slots 0 and 2.
        EXPECT_EQ(row.field(*p), row.expected);
        // Only the CatalogueVars part of gVar is copied back, as TearDown does; this undoes a
        // setup's change of the current sensor before the next row.
        static_cast<CatalogueVars&>(gVar) = catalogue;
    }
}

// The block an edit names is the device that holds the value; the name and the linked
// program reach no device.
TEST_F(ProfileEdits, AnEditNamesTheDeviceBlockItChanged) {
    // The calls edit the fixture's profile one after another with no reset between them. Only the
    // block of each result is checked, not whether the edit was stored.
    EXPECT_EQ(SetDpiValue(*profile, 0, 1600).block, ProfileBlock::Mouse);
    // Wheel lines count as the mouse's block even though they are desktop settings.
    EXPECT_EQ(SetWheelLines(*profile, 5).block, ProfileBlock::Mouse);
    EXPECT_EQ(SetLightEffect(*profile, LightDevice::Pad, 2).block, ProfileBlock::Pad);
    EXPECT_EQ(SetKbLightEffect(*profile, 3).block, ProfileBlock::Keyboard);
    EXPECT_EQ(AssignKeyFunction(*profile, kKey, Entry(kMute), macros).block, ProfileBlock::Keyboard);
    // A name and a linked program belong to the profile alone, so their results name no block.
    EXPECT_EQ(RenameProfile(*profile, u"Other").block, std::nullopt);
    EXPECT_EQ(LinkProgram(*profile, u"").block, std::nullopt);
}

// The key mode the pages and pexonctl edit: the stored one while the sensor has it, else the
// mouse's last.
TEST_F(ProfileEdits, TheEffectiveKeyModeIsTheStoredOneOrTheMousesLast) {
    // modes is the sensor's key-mode count, stored is the profile's curKeyMode, and effective is
    // what EffectiveKeyMode must return.
    struct Case {
        int modes;
        uint32_t stored;
        int effective;
    };
    // A stored mode from 0 to modes - 1 comes back as it is; beyond that, the last mode is used.
    // With 3 modes, both 3 and 0xFFFFFFFF give 2; with 2 modes, 2 gives 1; with 1 mode, 1 gives 0.
    for (const Case& c : {Case{3, 0, 0}, Case{3, 2, 2}, Case{3, 3, 2}, Case{3, 0xFFFFFFFF, 2}, Case{2, 2, 1}, Case{1, 1, 0}}) {
        // Set on the current sensor's configuration, which is the one EffectiveKeyMode is given
        // below.
        gVar.pSensorCfg->modeCount = c.modes;
        profile->ms.curKeyMode = c.stored;
        EXPECT_EQ(EffectiveKeyMode(profile->ms, gVar.pSensorCfg), c.effective) << c.modes << " modes, stored " << c.stored;
        // The stored mode stays as it was, even when it is out of range.
        EXPECT_EQ(profile->ms.curKeyMode, c.stored) << "it only reads";
    }
}

}  // namespace
}  // namespace pexon::test
