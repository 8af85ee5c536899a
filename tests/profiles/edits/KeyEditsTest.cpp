// A keyboard key's new function into the profile: the default entry with the choice's bytes,
// an unchanged combination, the marks of changed keys and the keyboard's macro limit.
#include "profiles/edits/KeyEdits.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/profiles/edits/ReferenceProfile.h"

namespace pexon {
namespace {

constexpr FunctionCode kStroke = MakeFunid(kKindKey, 0);
constexpr FunctionCode kMacro = MakeFunid(kKindMacro, 0);

KeyEntry Combination(uint8_t bModifier, uint8_t key1, uint8_t key2 = 0, FunctionCode funid = kStroke) {
    KeyEntry e{};
    e.funid = funid;
    e.bModifier = bModifier;
    e.key1 = key1;
    e.key2 = key2;
    return e;
}

KeyEntry MacroChoice(uint32_t id) { return test::Entry(kMacro, id); }

// The keys of a keyboard of the test's own, with the reference catalogue's texts.
class KeyAssignmentTest : public test::ReferenceProfileTest {
protected:
    void SetUp() override {
        ReferenceProfileTest::SetUp();
        kb = std::make_unique<ProfileKeyboard>();
        // Key 5 is the A key: its catalogue entry places it and strikes A.
        defaultA = Combination(0, 'A', 0, MakeFunid(kKindKey, 0xA0));
        defaultA.rc = Rect{10, 20, 30, 40};
        defaultA.nMatrixIndex = 17;
        defaultA.nFnSlot = 3;
        kb->keys[5] = defaultA;
    }
    void AddMacro(uint32_t id) {
        MacroRecord record = NewMacroRecord(u"m", id);
        macros.Add(record);
    }

    std::unique_ptr<ProfileKeyboard> kb;
    MacroList macros;
    KeyEntry defaultA;
};

TEST_F(KeyAssignmentTest, TheChoiceGoesOverTheKeysDefaultEntry) {
    KeyEntry choice = Combination(0x03, 'C');  // Ctrl+Shift+C
    choice.rc = Rect{1, 1, 1, 1};              // the picker's copy: only the function counts
    choice.dwParam = 0x1234;
    const EditResult done = AssignKeyFunction(*kb, 5, choice, defaultA, macros, 32);
    EXPECT_TRUE(done);
    EXPECT_TRUE(done.bChanged);
    EXPECT_EQ(done.applyFlags, APPLY_KEYS);
    EXPECT_TRUE(DiffersFromDefault(kb->keys[5], defaultA)) << "the key is marked";
    const KeyEntry& stored = kb->keys[5];
    EXPECT_EQ(stored.funid, kStroke);
    EXPECT_EQ(stored.bModifier, 0x03);
    EXPECT_EQ(stored.key1, 'C');
    EXPECT_EQ(stored.dwParam, 0x1234u);
    EXPECT_EQ(stored.rc, defaultA.rc);
    EXPECT_EQ(stored.nMatrixIndex, 17);
    EXPECT_EQ(stored.nFnSlot, 3);
}

TEST_F(KeyAssignmentTest, TheSameCombinationAgainChangesNothing) {
    kb->keys[5] = Combination(0x01, 'C', 'D');
    for (const KeyEntry& choice : {Combination(0x01, 'C', 'D'), Combination(0x01, 'C', 'E'), Combination(0x01, 'C')}) {
        const EditResult done = AssignKeyFunction(*kb, 5, choice, defaultA, macros, 32);
        EXPECT_TRUE(done);
        EXPECT_FALSE(done.bChanged);
        EXPECT_EQ(kb->keys[5].key2, 'D');
    }
    // Another modifier is another combination.
    EXPECT_TRUE(AssignKeyFunction(*kb, 5, Combination(0x02, 'C'), defaultA, macros, 32).bChanged);
}

TEST_F(KeyAssignmentTest, TheKeysOwnStrokeIsNoChange) {
    kb->keys[5] = Combination(0x01, 'C');
    // The picker gives a key stroke as 0x02000000; the catalogue has A as 0x020000A0.
    const EditResult done = AssignKeyFunction(*kb, 5, Combination(0, 'A'), defaultA, macros, 32);
    EXPECT_TRUE(done.bChanged);
    EXPECT_FALSE(DiffersFromDefault(kb->keys[5], defaultA)) << "the mark goes";
    struct Case {
        FunctionCode a, b;
        bool bDiffer;
    };
    for (const Case& c : {Case{kStroke, MakeFunid(kKindKey, 0xA0), false}, Case{MakeFunid(kKindKey, 0xA1), kStroke, false},
                          Case{MakeFunid(kKindKey, 0xA0), MakeFunid(kKindKey, 0xA2), true},
                          Case{kStroke, MakeFunid(kKindMedia, 0), true}}) {
        EXPECT_EQ(DiffersFromDefault(Combination(0, 'A', 0, c.a), Combination(0, 'A', 0, c.b)), c.bDiffer)
            << std::hex << c.a << " " << c.b;
    }
    EXPECT_TRUE(DiffersFromDefault(Combination(0, 'A', 'B'), Combination(0, 'A')));
}

TEST_F(KeyAssignmentTest, TheKeyboardRunsAtMostItsLimitOfMacros) {
    for (uint32_t id = 1; id <= 32; ++id) {
        AddMacro(id);
        kb->keys[id] = MacroChoice(id);
    }
    AddMacro(33);
    AddMacro(34);
    // A macro the keys run already goes on another key; a 33rd is refused and changes nothing.
    EXPECT_TRUE(AssignKeyFunction(*kb, 40, MacroChoice(7), KeyEntry{}, macros, 32));
    const KeyEntry before = kb->keys[41];
    EXPECT_EQ(AssignKeyFunction(*kb, 41, MacroChoice(33), KeyEntry{}, macros, 32).refusal, Text("tc_msg26"));
    EXPECT_EQ(kb->keys[41].funid, before.funid);

    // A macro run only on the Fn layer, or one the list does not hold, does not count.
    kb->keys[1].funid = kStroke;  // 31 left
    kb->keys[60].fn.funid = kMacro;
    kb->keys[60].fn.dwMacroId = 34;
    kb->keys[61] = MacroChoice(999);
    EXPECT_EQ(DistinctKeyMacros(*kb, macros), 31u);
    EXPECT_TRUE(AssignKeyFunction(*kb, 41, MacroChoice(33), KeyEntry{}, macros, 32));
}

TEST_F(KeyAssignmentTest, NoSuchKeyChangesNothing) {
    for (int nKey : {-1, 132, 150}) {
        EXPECT_FALSE(AssignKeyFunction(*kb, nKey, Combination(0, 'B'), defaultA, macros, 32));
    }
}

TEST(KeyboardMacroLimit, TheSlotsAtMostTheBuffersTheAreaHolds) {
    struct Case {
        int nSlots;
        size_t nBufferSize;
        int nLimit;
    };
    // 4096 bytes of macro area: 32 buffers of 128 bytes, 16 of 256.
    for (const Case& c : {Case{64, 128, 32}, Case{32, 256, 16}, Case{8, 128, 8}, Case{0, 128, 0}, Case{64, 0, 0},
                          Case{-3, 128, 0}}) {
        EXPECT_EQ(KbMacroBufferLimit(c.nSlots, c.nBufferSize), c.nLimit) << c.nSlots << " " << c.nBufferSize;
    }
}

}  // namespace
}  // namespace pexon
