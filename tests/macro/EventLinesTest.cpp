/*
 * Checks how editor event lines become a MacroRecord's fixed event slots and back, along with
 * delay clamping, the shown-event limit, option normalizing and the key-code-zero warning. Records
 * are read back only through MacroEventCount and MacroEventAt, so each case sees just the events
 * the record reports. The save cases also look past those events and require every later slot to
 * be zeroed. The debug test swaps the log and message-box hooks for recorders and puts the
 * previous ones back before asserting.
 */
#include "macro/EventLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "platform/PlainBox.h"
#include "tests/support/PackedField.h"

namespace pexon {
namespace {

using test::Copy;

// One-letter aliases keep the case tables as {kind, value}: a key code for P and R, milliseconds
// for D.
constexpr EventKind P = EventKind::Press;
constexpr EventKind R = EventKind::Release;
constexpr EventKind D = EventKind::Delay;

// Stops at MacroEventCount, so zeroed slots after the last event never show up in the result.
std::vector<MacroEvent> Events(const MacroRecord& r) {
    std::vector<MacroEvent> out;
    for (size_t i = 0; i < MacroEventCount(r); ++i) out.push_back(MacroEventAt(r, i));
    return out;
}

// Equality is checked field by field over key, down flag and delay; a size mismatch fails at once.
bool Same(const std::vector<MacroEvent>& a, const std::vector<MacroEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].wKey != b[i].wKey || a[i].wDown != b[i].wDown || a[i].dwDelay != b[i].dwDelay) return false;
    }
    return true;
}

struct SaveCase {
    const char* what;
    std::vector<EventLine> lines;
    std::vector<MacroEvent> expected;
};

class SavingLines : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SavingLines, GiveTheseEvents) {
    const SaveCase& c = GetParam();
    MacroRecord r = NewMacroRecord(u"m", 1);
    r.events[5] = MacroEvent{0x99, 1, 1};  // whatever was there before goes
    EventLinesToRecord(c.lines, r, 32);
    EXPECT_TRUE(Same(Events(r), c.expected)) << c.what;
    // Covers slot 5, set above, whenever fewer than six events are expected, so a stale event left
    // behind fails here.
    for (size_t i = c.expected.size(); i < kMacroEventSlots; ++i) {
        EXPECT_EQ(Copy(r.events[i].wKey), 0) << c.what << " slot " << i;
        EXPECT_EQ(Copy(r.events[i].dwDelay), 0u) << c.what << " slot " << i;
    }
}

// Traces: P A, D 10, D 20, D 30, R A gives {'A',1,30}, because 10 and 20 add up on the press and
// 30 is dropped. 0x1F0 keeps only its low byte, 0xF0. 0x100 would keep 0x00, so that line is
// dropped. Repeated presses of one key collapse, but wheel codes 0xF5 and 0xF6 repeat as often as
// given. Releases before the first press vanish, unless they are wheel steps.
INSTANTIATE_TEST_SUITE_P(
    Rules, SavingLines,
    ::testing::Values(
        SaveCase{"a list starting with a release starts with the first press",
                 {{R, 'A'}, {D, 50}, {P, 'B'}, {R, 'B'}},
                 {{'B', 1, 0}, {'B', 0, 0}}},
        SaveCase{"three pauses after a press: the first two merge, the third is skipped",
                 {{P, 'A'}, {D, 10}, {D, 20}, {D, 30}, {R, 'A'}},
                 {{'A', 1, 30}, {'A', 0, 0}}},
        SaveCase{"a repeated press of the same key is dropped",
                 {{P, 'A'}, {P, 'A'}, {R, 'A'}, {R, 'A'}},
                 {{'A', 1, 0}, {'A', 0, 0}}},
        SaveCase{"presses of different keys stay",
                 {{P, 'A'}, {P, 'B'}, {R, 'B'}, {R, 'A'}},
                 {{'A', 1, 0}, {'B', 1, 0}, {'B', 0, 0}, {'A', 0, 0}}},
        SaveCase{"a pause belongs to the key line before it",
                 {{P, 'A'}, {D, 300}, {R, 'A'}, {D, 7}},
                 {{'A', 1, 300}, {'A', 0, 7}}},
        SaveCase{"no press at all leaves no events", {{R, 'A'}, {D, 5}, {R, 'B'}}, {}},
        SaveCase{"codes are one byte", {{P, 0x1F0}, {R, 0x1F0}}, {{0xF0, 1, 0}, {0xF0, 0, 0}}},
        SaveCase{"three wheel-down steps stay three", {{P, 0xF6}, {P, 0xF6}, {P, 0xF6}},
                 {{0xF6, 1, 0}, {0xF6, 1, 0}, {0xF6, 1, 0}}},
        SaveCase{"leading wheel-up steps are kept, a leading pause is not",
                 {{D, 40}, {R, 0xF5}, {R, 0xF5}, {D, 20}, {R, 0xF5}, {P, 'A'}, {R, 'A'}},
                 {{0xF5, 0, 0}, {0xF5, 0, 20}, {0xF5, 0, 0}, {'A', 1, 0}, {'A', 0, 0}}},
        SaveCase{"a key release before the wheel step still goes",
                 {{R, 'A'}, {R, 0xF5}, {P, 'B'}},
                 {{0xF5, 0, 0}, {'B', 1, 0}}},
        SaveCase{"a key code 0 would end the list: it is left out",
                 {{P, 'A'}, {P, 0x100}, {R, 'A'}},
                 {{'A', 1, 0}, {'A', 0, 0}}}));

TEST(EventLines, DelaysStayInTheirRange) {
    struct Case {
        uint64_t ms;
        int nMin, nMax;
        uint32_t expected;
    };
    // With 10..1000, 5 becomes 10 and 5000 becomes 1000. With 0..0 nothing is clamped, but 2^40
    // saturates at UINT32_MAX. With min 500 above max 100, 3 stays 3 while 700 drops to 100, so
    // only the upper bound acts.
    for (const Case& c : {Case{5, 10, 1000, 10}, Case{5000, 10, 1000, 1000}, Case{300, 10, 1000, 300},
                          Case{70000, 0, 0, 70000}, Case{3, 500, 100, 3}, Case{700, 500, 100, 100},
                          Case{uint64_t(1) << 40, 0, 0, UINT32_MAX}}) {
        EXPECT_EQ(ClampDelay(c.ms, c.nMin, c.nMax), c.expected) << c.ms << " in " << c.nMin << ".." << c.nMax;
    }
}

// The last event's 250 ms pause never becomes a line, and after the round trip it is 0 in the
// record as well.
TEST(EventLines, TheLastShownEventLosesItsPause) {
    MacroRecord r = NewMacroRecord(u"m", 1);
    r.events[0] = MacroEvent{'A', 1, 100};
    r.events[1] = MacroEvent{'A', 0, 250};
    const std::vector<EventLine> lines = RecordToEventLines(r, 32);
    EXPECT_EQ(lines, (std::vector<EventLine>{{P, 'A'}, {D, 100}, {R, 'A'}}));
    PassThroughEditor(r, 32, 65535);
    EXPECT_TRUE(Same(Events(r), {{'A', 1, 100}, {'A', 0, 0}}));
}

TEST(EventLines, LimitsFollowNMaxEvents) {
    MacroRecord r = NewMacroRecord(u"m", 1);
    // Forty events on keys 'A'..'T', alternating press and release, all with pause 0, which is
    // more than the 32 allowed below.
    for (size_t i = 0; i < 40; ++i) r.events[i] = MacroEvent{uint16_t('A' + i % 20), uint16_t(i % 2 == 0), 0};
    MacroRecord mouse = r;
    PassThroughEditor(mouse, 32, 65535);
    EXPECT_EQ(MacroEventCount(mouse), 32u);
    // 60 passes unchanged, while 200 and 0 both give 90: 90 is the ceiling, and 0 counts as no
    // limit of its own.
    EXPECT_EQ(ShownEventLimit(60), 60u);
    EXPECT_EQ(ShownEventLimit(200), 90u);
    // Without a configured device there is no limit of its own: never fewer than shown.
    EXPECT_EQ(ShownEventLimit(0), 90u);
    MacroRecord none = r;
    // With limits of 0 all forty events survive, unlike the cap of 32 above.
    PassThroughEditor(none, 0, 0);
    EXPECT_EQ(MacroEventCount(none), 40u);
}

TEST(EventLines, OptionsAsTheControlsHoldThem) {
    struct Case {
        uint32_t autoDelay, mode;
        uint16_t count;
        int maxLoop;
        uint32_t expAuto, expMode;
        uint16_t expCount;
    };
    const Case cases[] = {
        {1, 0, 0, 65535, 1, 0, 1},        // an empty count box gives 1
        {7, 0, 900, 255, 1, 0, 255},      // limited to nMaxLoop
        {0, 2, 0, 255, 0, 2, 0},          // the count only matters in the counted mode
        {0, 1, 3, 255, 0, 1, 3},          // mode 1 is kept
        {0, 9, 3, 255, 0, 0, 3},          // an unknown mode becomes the counted one
        {0, 0, 70, 0, 0, 0, 70},          // no limit without a device
    };
    // Each case starts from a fresh record. The second row also shows an auto-delay of 7 coming
    // back as 1.
    for (const Case& c : cases) {
        MacroRecord r = NewMacroRecord(u"m", 1);
        r.bAutoDelay = c.autoDelay;
        r.dwLoopMode = c.mode;
        r.wLoopCount = c.count;
        NormalizeMacroOptions(r, c.maxLoop);
        EXPECT_EQ(Copy(r.bAutoDelay), c.expAuto);
        EXPECT_EQ(Copy(r.dwLoopMode), c.expMode);
        EXPECT_EQ(Copy(r.wLoopCount), c.expCount);
    }
}

TEST(EventLines, KeyCodeZeroIsLoggedAndShownWithDebug) {
    std::vector<std::string> log;
    std::vector<std::u16string> boxes;
    LogDebugOutput previous = SetLogDebugOutput([&log](std::string_view line) { log.emplace_back(line); });
    PlainBoxHandler previousBox = SetPlainBoxHandler(
        [&boxes](std::u16string_view caption, std::u16string_view text) { boxes.push_back(std::u16string(caption) + u": " + std::u16string(text)); });
    // Debug level 1 lets the warning reach the log hook, where the line gets a "QX  " prefix that
    // the box text lacks.
    LogOpen(1);
    MacroRecord r = NewMacroRecord(u"m", 1);
    EventLinesToRecord({{P, 0}, {P, 'A'}}, r, 32);
    // The hooks are put back right after the call, before any expectation runs, so the lambdas
    // that capture local vectors are not left installed.
    LogReset();
    SetLogDebugOutput(std::move(previous));
    SetPlainBoxHandler(std::move(previousBox));
    EXPECT_EQ(log, (std::vector<std::string>{"QX  Capture keycode=0"}));
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"Warning: Capture keycode=0"}));
    // Only the press of 'A' is stored; the code-0 press is dropped after the warning.
    EXPECT_EQ(MacroEventCount(r), 1u);
}

}  // namespace
}  // namespace pexon
