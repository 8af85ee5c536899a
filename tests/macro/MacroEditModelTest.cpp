/*
 * Covers CMacroEditModel over its whole cycle: loading a record's lines, recording keys through a
 * CMacroRecorder, cleaning up, editing lines, and saving chosen parts back into a library record.
 * Loaded first passes the lines through EventLinesToRecord, so a model starts from lines already
 * in saved form. Tests that need raw lines instead load an empty record and use InsertLines, which
 * keeps them as given. Each edit returns the line to select, or nullopt when nothing changed.
 */
#include "macro/MacroEditModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "tests/platform/FakeTickClock.h"

namespace pexon {
namespace {

constexpr EventKind P = EventKind::Press;
constexpr EventKind R = EventKind::Release;
constexpr EventKind D = EventKind::Delay;
// One event limit shared by RecordOf's save and by every Load.
constexpr int kMaxEvents = 32;

MacroRecord RecordOf(const std::vector<EventLine>& lines) {
    MacroRecord record = NewMacroRecord(u"edited", 0x1234);
    EventLinesToRecord(lines, record, kMaxEvents);
    return record;
}

CMacroEditModel Loaded(const std::vector<EventLine>& lines) {
    CMacroEditModel model;
    model.Load(RecordOf(lines), kMaxEvents);
    return model;
}

// Pauses come from clock.Advance. After Shift's release it is 30. The repeated press of A is
// reported as Repeat and adds no line, so its 200 and the following 50 add up to a single 250
// pause before the release.
TEST(MacroEditModel, ARecordingAppendsToAnEmptiedListAndStopCleansItOnce) {
    test::CFakeTickClock clock;
    RecordingMemory memory;
    CMacroRecorder recorder({.bAutoDelay = true, .nMaxDelay = 65535, .nMaxEvents = kMaxEvents}, memory);
    CMacroEditModel model = Loaded({{P, 'Z'}, {R, 'Z'}});
    model.StartRecording();
    EXPECT_TRUE(model.Lines().empty()) << "the old lines go when a recording starts";

    // Shift was down when the recording started: its release comes first.
    EXPECT_EQ(model.RecordKey(recorder, 0xA0, true), RecordResult::Added);
    clock.Advance(30);
    EXPECT_EQ(model.RecordKey(recorder, 'A', false), RecordResult::Added);
    clock.Advance(200);
    EXPECT_EQ(model.RecordKey(recorder, 'A', false), RecordResult::Repeat);
    clock.Advance(50);
    EXPECT_EQ(model.RecordKey(recorder, 'A', true), RecordResult::Added);
    const std::vector<EventLine> recorded{{R, 0xA0}, {D, 30}, {P, 'A'}, {D, 250}, {R, 'A'}};
    EXPECT_EQ(model.Lines(), recorded) << "appended as they came, not yet cleaned";

    // Cleanup drops the leading release of Shift and the pause after it, the same rule
    // EventLinesToRecord applies to a list starting with a release.
    EXPECT_TRUE(model.CleanUp());
    const std::vector<EventLine> cleaned{{P, 'A'}, {D, 250}, {R, 'A'}};
    EXPECT_EQ(model.Lines(), cleaned);
    EXPECT_FALSE(model.CleanUp()) << "nothing is left to clean";
}

// One edit of the lines {P A, D 100, R A, P B, R B} and the line it leaves selected.
struct EditCase {
    const char* what;
    std::function<std::optional<std::size_t>(CMacroEditModel&)> edit;
    std::vector<EventLine> lines;
    std::optional<std::size_t> selected;
};

void PrintTo(const EditCase& c, std::ostream* pOut) { *pOut << c.what; }

class EditingLines : public ::testing::TestWithParam<EditCase> {};

// Every case starts from the same lines: 0 P A, 1 D 100, 2 R A, 3 P B, 4 R B.
TEST_P(EditingLines, GivesTheseLines) {
    const EditCase& c = GetParam();
    CMacroEditModel model = Loaded({{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}});
    EXPECT_EQ(c.edit(model), c.selected) << c.what;
    EXPECT_EQ(model.Lines(), c.lines) << c.what;
}

// Turns ModifyLine's success flag into the selection: the changed index, or nullopt.
std::optional<std::size_t> Modified(CMacroEditModel& model, std::size_t index, std::uint32_t value) {
    if (!model.ModifyLine(index, value)) return std::nullopt;
    return index;
}

// Traces: inserting three lines after index 1 puts them at 2..4 and selects 4, the last one
// inserted. Appending with nothing selected selects 5. Deleting 1 selects 1, where D 100's
// successor moved. Deleting 4 selects 3, the new last line. Changing the release at 4 to 'C' also
// rewrites its press at 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, EditingLines,
    ::testing::Values(
        EditCase{"a click inserted after the selected pause",
                 [](CMacroEditModel& m) { return m.InsertLines(1, {{P, 0xF0}, {D, 50}, {R, 0xF0}}); },
                 {{P, 'A'}, {D, 100}, {P, 0xF0}, {D, 50}, {R, 0xF0}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 4},
        EditCase{"with nothing selected, at the end",
                 [](CMacroEditModel& m) { return m.InsertLines(std::nullopt, {{P, kWheelDownCode}}); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}, {P, kWheelDownCode}},
                 5},
        EditCase{"nothing to insert changes nothing",
                 [](CMacroEditModel& m) { return m.InsertLines(0, {}); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 std::nullopt},
        EditCase{"a pause gets a new length", [](CMacroEditModel& m) { return Modified(m, 1, 250); },
                 {{P, 'A'}, {D, 250}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 1},
        EditCase{"a release gets a new key, stays a release and takes its press along",
                 [](CMacroEditModel& m) { return Modified(m, 4, 'C'); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'C'}, {R, 'C'}},
                 4},
        EditCase{"no line there", [](CMacroEditModel& m) { return Modified(m, 5, 'C'); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 std::nullopt},
        EditCase{"a deleted line's place goes to the next", [](CMacroEditModel& m) { return m.DeleteLine(1); },
                 {{P, 'A'}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 1},
        EditCase{"deleting the last line selects the new last", [](CMacroEditModel& m) { return m.DeleteLine(4); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}},
                 3},
        EditCase{"deleting past the end changes nothing", [](CMacroEditModel& m) { return m.DeleteLine(9); },
                 {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}},
                 std::nullopt}));

// A key line changed in lines as the editor may hold them (not cleaned up): Shift held over
// a tap of A, a pause as long as Shift's code, then Shift tapped alone, and a press of B that
// is never released.
constexpr uint32_t kShift = 0xA0;
// Replacement key for every pair case. The pause at index 2 holds kShift's value, 160, so a match
// by number alone would be visible.
constexpr uint32_t kCtrl = 0xA2;

struct PairCase {
    const char* what;
    std::size_t index;
    std::vector<EventLine> lines;
};

void PrintTo(const PairCase& c, std::ostream* pOut) { *pOut << c.what; }

class ChangingAKeyLine : public ::testing::TestWithParam<PairCase> {};

// Lines by index: 0 P Shift, 1 P A, 2 D 160, 3 R A, 4 R Shift, 5 P Shift, 6 R Shift, 7 P B.
TEST_P(ChangingAKeyLine, ChangesItsPartnerToo) {
    const PairCase& c = GetParam();
    CMacroEditModel model;
    model.Load(NewMacroRecord(u"pairs", 1), kMaxEvents);
    model.InsertLines(std::nullopt,
                      {{P, kShift}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kShift}, {P, kShift}, {R, kShift}, {P, 'B'}});
    ASSERT_TRUE(model.ModifyLine(c.index, kCtrl));
    EXPECT_EQ(model.Lines(), c.lines) << c.what;
}

// A press pairs with the next release of its key, and a release with the open press before it. So
// index 4 pairs with 0, not with the later press at 5, and 5 pairs only with 6.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ChangingAKeyLine,
    ::testing::Values(
        PairCase{"the first press and the next release of Shift",
                 0,
                 {{P, kCtrl}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kCtrl}, {P, kShift}, {R, kShift}, {P, 'B'}}},
        PairCase{"the first release and its press, not the pause",
                 4,
                 {{P, kCtrl}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kCtrl}, {P, kShift}, {R, kShift}, {P, 'B'}}},
        PairCase{"the second press and only its release",
                 5,
                 {{P, kShift}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kShift}, {P, kCtrl}, {R, kCtrl}, {P, 'B'}}},
        PairCase{"the second release and only its press",
                 6,
                 {{P, kShift}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kShift}, {P, kCtrl}, {R, kCtrl}, {P, 'B'}}},
        PairCase{"a press without a release changes alone",
                 7,
                 {{P, kShift}, {P, 'A'}, {D, kShift}, {R, 'A'}, {R, kShift}, {P, kShift}, {R, kShift}, {P, kCtrl}}},
        PairCase{"a pause keeps the key lines",
                 2,
                 {{P, kShift}, {P, 'A'}, {D, kCtrl}, {R, 'A'}, {R, kShift}, {P, kShift}, {R, kShift}, {P, 'B'}}}));

// A release whose key was already released before it has no press of its own.
TEST(MacroEditModel, AReleaseWithoutItsPressChangesAlone) {
    CMacroEditModel model;
    model.Load(NewMacroRecord(u"unpaired", 1), kMaxEvents);
    // The second R A comes after the first has already closed the press at 0, so nothing is left
    // for it to pair with.
    model.InsertLines(std::nullopt, {{P, 'A'}, {R, 'A'}, {R, 'A'}});
    ASSERT_TRUE(model.ModifyLine(2, 'C'));
    EXPECT_EQ(model.Lines(), (std::vector<EventLine>{{P, 'A'}, {R, 'A'}, {R, 'C'}}));
}

TEST(MacroEditModel, KeyLinesFitCountsKeysNotPauses) {
    CMacroEditModel model;
    // With a limit of 4 and two key lines, two more key lines fit but three do not. The 100 ms
    // pause is not counted.
    model.Load(RecordOf({{P, 'A'}, {D, 100}, {R, 'A'}}), 4);
    EXPECT_EQ(model.KeyLineCount(), 2u);
    EXPECT_TRUE(model.KeyLinesFit(2));
    EXPECT_FALSE(model.KeyLinesFit(3));
}

// kEdited is kBefore plus the tap of B that each save case inserts.
const std::vector<EventLine> kBefore{{P, 'A'}, {R, 'A'}};
const std::vector<EventLine> kEdited{{P, 'A'}, {R, 'A'}, {P, 'B'}, {D, 40}, {R, 'B'}};

// What a save writes into the library's record, which has its own name, id and device
// buffer, and an older list and options.
struct SaveCase {
    const char* what;
    bool bOptions;
    bool bEvents;
    MacroLoopMode mode;
    std::vector<EventLine> savedLines;
    uint32_t dirty;
    uint32_t loopMode;
    uint16_t count;
    uint32_t autoDelay;
};

void PrintTo(const SaveCase& c, std::ostream* pOut) { *pOut << c.what; }

class SavingTheEdit : public ::testing::TestWithParam<SaveCase> {};

// The model gets the B tap, auto-delay off, the case's mode and a count of 9. The target keeps its
// own name, buffer 3 and count 5, and shares id 0x1234 through RecordOf, so the id check cannot
// tell the two apart.
TEST_P(SavingTheEdit, WritesOnlyThoseParts) {
    const SaveCase& c = GetParam();
    CMacroEditModel model = Loaded(kBefore);
    model.InsertLines(std::nullopt, {{P, 'B'}, {D, 40}, {R, 'B'}});
    model.SetAutoDelay(false);
    model.SetPlayMode(c.mode);
    model.SetPlayCount(9);

    MacroRecord target = RecordOf(kBefore);
    SetMacroName(target, u"renamed");
    target.dwBufferId = 3;
    target.wLoopCount = 5;
    model.SaveInto(target, c.bOptions, c.bEvents);

    EXPECT_EQ(RecordToEventLines(target, 0), c.savedLines) << c.what;
    EXPECT_EQ(target.dwDirtyFlags, c.dirty) << c.what;
    EXPECT_EQ(target.dwLoopMode, c.loopMode) << c.what;
    EXPECT_EQ(target.wLoopCount, c.count) << c.what;
    EXPECT_EQ(target.bAutoDelay, c.autoDelay) << c.what;
    EXPECT_EQ(MacroName(target), u"renamed") << c.what;
    EXPECT_EQ(target.dwMacroId, 0x1234u) << c.what;
    EXPECT_EQ(target.dwBufferId, 3u) << c.what;
}

// Saving the lines only leaves count 5 and auto-delay 1 alone. Saving options writes auto-delay 0
// every time, but writes the count of 9 only in the counted mode. Each part sets its own dirty
// flag, and both parts together set kMacroDirtyBits.
INSTANTIATE_TEST_SUITE_P(
    Parts, SavingTheEdit,
    ::testing::Values(
        SaveCase{"the lines only", false, true, kLoopCounted, kEdited, kMacroEventsDirty, kLoopCounted, 5, 1},
        SaveCase{"the counted mode only", true, false, kLoopCounted, kBefore, kMacroOptionsDirty, kLoopCounted, 9, 0},
        SaveCase{"held: the count is not written", true, false, kLoopSecond, kBefore, kMacroOptionsDirty, kLoopSecond,
                 5, 0},
        SaveCase{"both, in the third mode", true, true, kLoopThird, kEdited, kMacroDirtyBits, kLoopThird, 5, 0}));

// Clear unloads the model and drops its lines.
TEST(MacroEditModel, ClearedItEditsNothing) {
    CMacroEditModel model = Loaded({{P, 'A'}, {R, 'A'}});
    ASSERT_TRUE(model.IsLoaded());
    model.Clear();
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_TRUE(model.Lines().empty());
}

}  // namespace
}  // namespace pexon
