/*
 * Tests CMacroRecorder, which turns key presses and releases into EventLine entries of press,
 * release and delay, within RecorderLimits. A fake tick clock sets the time between keys, and each
 * OnKey call returns a RecordResult for that key. A release that carries a window-system stamp is
 * held back until the next key or FlushHeldRelease settles whether it was real. RecordingMemory
 * lives outside the recorder, so a key held down stays known across recorders. EventLinesToRecord
 * and KeyOfCapture are tested at the end.
 */
#include "macro/MacroRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/platform/FakeTickClock.h"

namespace pexon {
namespace {

// Short names keep the rows of the table below readable.
constexpr EventKind P = EventKind::Press;
constexpr EventKind R = EventKind::Release;
constexpr EventKind D = EventKind::Delay;
constexpr RecordResult kAdded = RecordResult::Added;

// One key event of a recording, `waitMs` after the one before.
struct Step {
    // Milliseconds the clock is advanced just before this key.
    std::uint64_t waitMs;
    std::uint32_t key;
    bool bRelease;
    RecordResult expected = kAdded;
    std::uint64_t stamp = 0;  // the window system's time of the event; 0: none given
};

struct RecorderCase {
    const char* what;
    RecorderLimits limits;
    std::vector<Step> steps;
    // The lines expected once the recording is flushed at the end.
    std::vector<EventLine> lines;
};

class Recording : public ::testing::TestWithParam<RecorderCase> {};

TEST_P(Recording, GivesTheseLines) {
    const RecorderCase& c = GetParam();
    test::CFakeTickClock clock;
    RecordingMemory memory;
    CMacroRecorder recorder(c.limits, memory);
    std::vector<EventLine> lines;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        // The clock moves before each key, so waitMs is the gap since the previous step.
        clock.Advance(c.steps[i].waitMs);
        EXPECT_EQ(recorder.OnKey(c.steps[i].key, c.steps[i].bRelease, lines, c.steps[i].stamp), c.steps[i].expected)
            << c.what << ", step " << i;
    }
    // The recording stops a while later: a release still held back is recorded as it came.
    clock.Advance(1000);
    // Any release still held back after the last step is written here, a second later than the
    // steps.
    recorder.FlushHeldRelease(lines);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(recorder.FlushHeldRelease(lines), std::nullopt) << c.what << ": nothing is left held back";
}

// kMouse turns on delay lines, caps a delay at 65535 ms and allows 32 events. kNoDelays is the
// same without delay lines. A buffer size of 0 sets no buffer limit, as the last row shows.
constexpr RecorderLimits kMouse{.bAutoDelay = true, .nMaxDelay = 65535, .nMacroBufferSize = 0, .nMaxEvents = 32};
constexpr RecorderLimits kNoDelays{.bAutoDelay = false, .nMaxDelay = 65535, .nMacroBufferSize = 0, .nMaxEvents = 32};

// A release with no stamp is Added at once, and one with a stamp is HeldBack. It is dropped if the
// same key's press follows with the same stamp; with another stamp, or another key's press, both
// are kept. Repeated presses add nothing, and their time joins the one delay: 500 + 33 + 33 = 566,
// and on X11 500 + 33 + 33 + 40 = 606. A delay over nMaxDelay is cut to it (70000 becomes 9999),
// and an nMaxDelay of 0 cuts nothing (100000 stays). With nMaxEvents 1 the held-back release is
// never written, and the limit shows as EventLimit on the next key.
INSTANTIATE_TEST_SUITE_P(
    Rules, Recording,
    ::testing::Values(
        RecorderCase{"a 300 ms press with auto-delay", kMouse,
                     {{0, 'A', false}, {300, 'A', true}},
                     {{P, 'A'}, {D, 300}, {R, 'A'}}},
        RecorderCase{"the same without auto-delay", kNoDelays,
                     {{0, 'A', false}, {300, 'A', true}},
                     {{P, 'A'}, {R, 'A'}}},
        RecorderCase{"a held key repeats its press: one line",
                     kMouse,
                     {{0, 'A', false},
                      {500, 'A', false, RecordResult::Repeat},
                      {33, 'A', false, RecordResult::Repeat},
                      {33, 'A', true}},
                     {{P, 'A'}, {D, 566}, {R, 'A'}}},
        // X11 repeats a held key as release/press pairs with one time stamp, only some marked.
        RecorderCase{"a key held on X11: its repeated releases and presses are dropped",
                     kMouse,
                     {{0, 'A', false, kAdded, 1000},
                      {500, 'A', true, RecordResult::HeldBack, 1500},
                      {0, 'A', false, RecordResult::Repeat, 1500},
                      {33, 'A', true, RecordResult::HeldBack, 1533},
                      {0, 'A', false, RecordResult::Repeat, 1533},
                      {33, 'A', false, RecordResult::Repeat, 1566},  // a press Qt marked
                      {40, 'A', true, RecordResult::HeldBack, 1606},
                      {300, 'B', false, kAdded, 1906}},
                     {{P, 'A'}, {D, 606}, {R, 'A'}, {D, 300}, {P, 'B'}}},
        RecorderCase{"a release and press again of the same key at other times are both kept",
                     kMouse,
                     {{0, 'A', false, kAdded, 1000},
                      {80, 'A', true, RecordResult::HeldBack, 1080},
                      {60, 'A', false, kAdded, 1140},
                      {70, 'A', true, RecordResult::HeldBack, 1210}},
                     {{P, 'A'}, {D, 80}, {R, 'A'}, {D, 60}, {P, 'A'}, {D, 70}, {R, 'A'}}},
        RecorderCase{"a release and another key's press at one time are both kept",
                     kMouse,
                     {{0, 'A', false, kAdded, 1000},
                      {90, 'A', true, RecordResult::HeldBack, 1090},
                      {0, 'B', false, kAdded, 1090},
                      {50, 'B', true, RecordResult::HeldBack, 1140},
                      {0, 'B', true, RecordResult::Repeat, 1140}},
                     {{P, 'A'}, {D, 90}, {R, 'A'}, {P, 'B'}, {D, 50}, {R, 'B'}}},
        RecorderCase{"a full macro is told by the key after a held-back release",
                     {.bAutoDelay = false, .nMaxDelay = 0, .nMacroBufferSize = 0, .nMaxEvents = 1},
                     {{0, 'A', false, kAdded, 1000},
                      {10, 'A', true, RecordResult::HeldBack, 1010},
                      {10, 'A', false, RecordResult::EventLimit, 1020}},
                     {{P, 'A'}}},
        RecorderCase{"a pause longer than the longest one the device takes",
                     {.bAutoDelay = true, .nMaxDelay = 9999, .nMacroBufferSize = 0, .nMaxEvents = 32},
                     {{0, 'A', false}, {70000, 'A', true}},
                     {{P, 'A'}, {D, 9999}, {R, 'A'}}},
        RecorderCase{"the first key gets no pause, however long ago the last recording was", kMouse,
                     {{5000, 'B', false}},
                     {{P, 'B'}}},
        RecorderCase{"keys past the event limit are not taken",
                     {.bAutoDelay = false, .nMaxDelay = 0, .nMacroBufferSize = 0, .nMaxEvents = 2},
                     {{0, 'A', false}, {10, 'A', true}, {10, 'B', false, RecordResult::EventLimit}},
                     {{P, 'A'}, {R, 'A'}}},
        RecorderCase{"the buffer counts 4, 2 a key and 4 a pause over 127 ms",
                     {.bAutoDelay = true, .nMaxDelay = 0, .nMacroBufferSize = 14, .nMaxEvents = 32},
                     // 4 + 2 = 6, + 4 (200 ms) + 2 = 12, + 2 (100 ms is free) = 14: full
                     {{0, 'A', false}, {200, 'A', true}, {100, 'B', false}, {100, 'B', true, RecordResult::BufferFull}},
                     {{P, 'A'}, {D, 200}, {R, 'A'}, {D, 100}, {P, 'B'}}},
        RecorderCase{"a catalogue without macro limits still records",
                     {.bAutoDelay = true, .nMaxDelay = 0, .nMacroBufferSize = 0, .nMaxEvents = 0},
                     {{0, 'A', false}, {100000, 'A', true}},
                     {{P, 'A'}, {D, 100000}, {R, 'A'}}}));

// With nMaxEvents 0 the recorder still stops at 90 lines. Presses and releases of 'A'..'T'
// alternate, no delay lines are made, and the 91st key is refused.
TEST(Recording, TheNinetyFirstKeyOfAnUnlimitedCatalogueIsRefused) {
    test::CFakeTickClock clock;
    RecordingMemory memory;
    CMacroRecorder recorder({.bAutoDelay = false, .nMaxDelay = 0, .nMacroBufferSize = 0, .nMaxEvents = 0}, memory);
    std::vector<EventLine> lines;
    for (std::uint32_t i = 0; i < 90; ++i) ASSERT_EQ(recorder.OnKey('A' + i % 20, i % 2 != 0, lines), kAdded) << i;
    EXPECT_EQ(recorder.OnKey('Z', false, lines), RecordResult::EventLimit);
}

// Each recorder is a temporary. The memory still holds 'A' as down, so the second recorder takes
// the new press as a Repeat and writes no line.
TEST(Recording, TheMemoryOutlivesARecording) {
    test::CFakeTickClock clock;
    RecordingMemory memory;
    std::vector<EventLine> first;
    CMacroRecorder(kMouse, memory).OnKey('A', false, first);
    // A new recording (a new list) still sees the held key of the last one.
    std::vector<EventLine> second;
    EXPECT_EQ(CMacroRecorder(kMouse, memory).OnKey('A', false, second), RecordResult::Repeat);
    EXPECT_TRUE(second.empty());
}

// The delay line is folded into the event before it: press A, delay 300, release A become two
// events, the press carrying dwDelay 300.
TEST(Recording, RecordedLinesSaveAsTheRecordSays) {
    test::CFakeTickClock clock;
    RecordingMemory memory;
    CMacroRecorder recorder(kMouse, memory);
    std::vector<EventLine> lines;
    recorder.OnKey('A', false, lines);
    clock.Advance(300);
    recorder.OnKey('A', true, lines);
    MacroRecord record = NewMacroRecord(u"m", 1);
    EventLinesToRecord(lines, record, 32);
    ASSERT_EQ(MacroEventCount(record), 2u);
    EXPECT_EQ(MacroEventAt(record, 0).wKey, 'A');
    EXPECT_EQ(MacroEventAt(record, 0).wDown, 1);
    EXPECT_EQ(MacroEventAt(record, 0).dwDelay, 300u);
    EXPECT_EQ(MacroEventAt(record, 1).wDown, 0);
}

// A key in byte 1 wins over any modifiers (0x4101 gives 'A'). Otherwise the lowest modifier bit
// set decides: 0x30 gives right Ctrl 0xA3 and 0x11 gives left Ctrl 0xA2. 0 gives 0.
TEST(Recording, ACapturedCombinationGivesOneKey) {
    struct Case {
        std::uint32_t combination;
        std::uint32_t key;
    };
    // Byte 0 modifiers (0x01 left Ctrl .. 0x80 right Windows), byte 1 the first key.
    for (const Case& c : {Case{0x4100, 'A'}, Case{0x4101, 'A'}, Case{0x01, 0xA2}, Case{0x02, 0xA0}, Case{0x04, 0xA4},
                          Case{0x08, 0x5B}, Case{0x10, 0xA3}, Case{0x20, 0xA1}, Case{0x40, 0xA5}, Case{0x80, 0x5C},
                          Case{0x30, 0xA3}, Case{0x11, 0xA2}, Case{0, 0}}) {
        EXPECT_EQ(KeyOfCapture(c.combination), c.key) << std::hex << c.combination;
    }
}

}  // namespace
}  // namespace pexon
