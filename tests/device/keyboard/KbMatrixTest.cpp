// The key matrix, its Fn tables and the macro area, against words worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "device/keyboard/KbMatrix.h"
#include "tests/device/keyboard/KbTestSupport.h"

namespace pexon {
namespace {

using namespace kbtest;

class KbMatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb = std::make_unique<ProfileKeyboard>();
        for (size_t i = 0; i < kProKbKeys; ++i) {
            catalogue[i].nMatrixIndex = int32_t(i);
            catalogue[i].nFnSlot = -1;
        }
    }
    // Profile key i with its catalogue position and Fn slot.
    KeyEntry& Place(size_t i, const KeyEntry& function, int32_t matrix, int32_t fnSlot = -1) {
        catalogue[i].nMatrixIndex = matrix;
        catalogue[i].nFnSlot = fnSlot;
        kb->keys[i] = function;
        kb->keys[i].nMatrixIndex = matrix;
        kb->keys[i].nFnSlot = fnSlot;
        return kb->keys[i];
    }
    KbMatrixBuild Build(bool first = false, size_t bufferSize = 128, int slots = 32) {
        KbMatrixInput in;
        in.kb = kb.get();
        in.catalogueKeys = catalogue;
        in.macros = &macros;
        in.isFirstProfile = first;
        in.profileId = 0x123;
        in.macroBufferSize = bufferSize;
        in.macroSlots = slots;
        return FillMatrix(in);
    }

    std::unique_ptr<ProfileKeyboard> kb;
    std::array<KeyEntry, kProKbKeys> catalogue{};
    MacroList macros;
};

TEST_F(KbMatrixTest, OwnCodesFnTablesAndGestures) {
    Place(0, Key('A'), 0);
    SetFn(Place(1, Key('B'), 5, 2), Function(kKindMedia, 38));
    SetFn(Place(3, Key('C'), 11, 4), KeyEntry{});  // an Fn slot whose function has no code
    Place(5, Key('D'), 0);                          // same position as key 0
    Place(6, Key('E'), 140);                        // no such position
    Place(7, Function(kKindMedia, 41), 13);         // no code at all
    kb->gestures[0] = Key('F');
    kb->gestures[0].nMatrixIndex = 20;
    kb->gestures[1] = Key('G');
    kb->gestures[1].nMatrixIndex = 132;  // outside the matrix: left out

    CaptureLogAndBoxes capture;
    const KbMatrixBuild build = Build();

    KbKeyMatrix expected{};
    expected[0] = 0x04;
    expected[5] = 0x02000002;
    expected[132 + 2] = 0x05;
    expected[180 + 2] = 0x040000E9;
    expected[20] = 0x09;
    EXPECT_EQ(build.matrix, expected);
    EXPECT_TRUE(capture.Logged("FillMatrix 0x00000123"));
    EXPECT_TRUE(capture.Logged("Error: Matrix[ 0 ]=0x4"));
    EXPECT_TRUE(capture.Logged("Error: nMatrixInx=140"));
    EXPECT_EQ(capture.boxes, std::vector<std::string>{"Warning: Get Invaild keycode, key index=7, MatrixInx=13"});
    EXPECT_EQ(build.macroKeys, 0);
}

TEST_F(KbMatrixTest, DeleteKeepsItsCodeAndGetsItsFnEntryOnlyOutsideTheFirstProfile) {
    SetFn(Place(2, Key(46), 10, 3), Function(kKindSpecial, 181));
    const KbMatrixBuild first = Build(true);
    EXPECT_EQ(first.matrix[10], 0x4Cu);
    EXPECT_EQ(first.matrix[132 + 3], 0u);
    EXPECT_EQ(first.matrix[180 + 3], 0u);

    const KbMatrixBuild second = Build(false);
    EXPECT_EQ(second.matrix[10], 0x4Cu);
    EXPECT_EQ(second.matrix[132 + 3], 0x4Cu);
    EXPECT_EQ(second.matrix[180 + 3], 0x0C000100u);
}

TEST_F(KbMatrixTest, FnSlotOutsideTheTablesIsRefused) {
    CaptureLogAndBoxes capture;
    SetFn(Place(4, Key('H'), 12, 48), Function(kKindMedia, 34));
    SetFn(Place(8, Key('I'), 14, -7), Function(kKindMedia, 34));
    const KbMatrixBuild build = Build();
    KbKeyMatrix expected{};
    expected[12] = 0x0B;  // the key keeps its own code
    expected[14] = 0x0C;
    EXPECT_EQ(build.matrix, expected);
    EXPECT_TRUE(capture.Logged("Error: nFnSlot=48"));
    EXPECT_TRUE(capture.Logged("Error: nFnSlot=-7"));
}

TEST_F(KbMatrixTest, OneMacroOnThreeKeysTakesOneBuffer) {
    macros.Add(MakeMacro(0x51, 0, {{'A', 1, 10}, {'A', 0, 10}}));
    macros.Add(MakeMacro(0x52, 2, {{'B', 1, 5}}, 4));
    for (size_t i = 0; i < 3; ++i) Place(i, MacroKey(0x51), int32_t(30 + i));
    SetFn(Place(3, MacroKey(0x52), 40, 7), Function(kKindMedia, 34));

    CaptureLogAndBoxes capture;
    const KbMatrixBuild build = Build();

    EXPECT_EQ(build.matrix[30], 0x10000100u);
    EXPECT_EQ(build.matrix[31], 0x10000100u);
    EXPECT_EQ(build.matrix[32], 0x10000100u);
    // The key with an Fn slot carries its macro in the Fn single-key table.
    EXPECT_EQ(build.matrix[40], 0x02000007u);
    EXPECT_EQ(build.matrix[132 + 7], 0x10000401u);
    EXPECT_EQ(build.matrix[180 + 7], 0x040000CDu);
    EXPECT_EQ(build.macroKeys, 4);
    EXPECT_EQ(build.lastBuffer, 2);
    EXPECT_EQ(MacroPagesOf(build, 128), 1u);

    const std::array<uint8_t, 8> buffer1{0x00, 0x01, 0x0A, 0x04, 0x8A, 0x04, 0x00, 0x00};
    const std::array<uint8_t, 6> buffer2{0x00, 0x04, 0x05, 0x05, 0x00, 0x00};
    EXPECT_TRUE(std::equal(buffer1.begin(), buffer1.end(), build.macros.begin()));
    EXPECT_TRUE(std::equal(buffer2.begin(), buffer2.end(), build.macros.begin() + 128));
    EXPECT_EQ(std::count(capture.lines.begin(), capture.lines.end(), "QX  New Assign Buffer_ID= 1"), 1);
    EXPECT_TRUE(capture.Logged("Matrix[0][139] = 0x10000401"));
    for (const MacroRecord& m : macros) EXPECT_EQ(m.dwBufferId, 0u) << "buffer numbers live for one apply";
}

TEST_F(KbMatrixTest, FnLayerMacrosGetABufferInTheFnCombinationTable) {
    macros.Add(MakeMacro(0x61, 0, {{'A', 1, 10}}));
    macros.Add(MakeMacro(0x62, 1, {{'B', 1, 10}}));
    // Key 0 runs 0x61 itself and on its Fn layer: one buffer. Key 1 runs 0x62 only on its Fn
    // layer. The Delete key's Fn layer is not written for the first profile, so its macro
    // takes no buffer there.
    SetFn(Place(0, MacroKey(0x61), 20, 4), MacroKey(0x61));
    SetFn(Place(1, Key('B'), 21, 5), MacroKey(0x62));
    SetFn(Place(2, Key(46), 22, 6), MacroKey(0x62));

    CaptureLogAndBoxes capture;
    const KbMatrixBuild first = Build(true);
    EXPECT_EQ(first.matrix[20], 0x02000004u);
    EXPECT_EQ(first.matrix[132 + 4], 0x10000100u);  // buffer 1
    EXPECT_EQ(first.matrix[180 + 4], 0x10000100u);  // the same buffer
    EXPECT_EQ(first.matrix[21], 0x02000005u);
    EXPECT_EQ(first.matrix[132 + 5], 0x05u);
    EXPECT_EQ(first.matrix[180 + 5], 0x10000501u);  // buffer 2
    EXPECT_EQ(first.matrix[22], 0x4Cu);
    EXPECT_EQ(first.matrix[180 + 6], 0u);
    EXPECT_EQ(first.lastBuffer, 2);
    EXPECT_EQ(first.macroKeys, 3);
    EXPECT_TRUE(capture.Logged("Key[2][1] Set To Macro"));
    EXPECT_FALSE(capture.Logged("Key[2][2]"));
    EXPECT_TRUE(capture.boxes.empty());

    const KbMatrixBuild second = Build(false);
    EXPECT_EQ(second.matrix[180 + 6], 0x10000501u) << "shares the buffer of key 1's Fn macro";
    EXPECT_EQ(second.macroKeys, 4);
    for (const MacroRecord& m : macros) EXPECT_EQ(m.dwBufferId, 0u);
}

TEST_F(KbMatrixTest, MacrosNeverReachPastTheMacroArea) {
    struct Case {
        size_t bufferSize;
        int slots;
        int fit;  // buffers the 4096-byte area holds
    };
    for (const Case c : {Case{256, 32, 16}, Case{128, 64, 32}}) {
        SetUp();
        macros.Clear();
        for (int k = 0; k <= c.fit; ++k) {
            macros.Add(MakeMacro(0x200 + uint32_t(k), 0, {{'A', 1, 10}}, uint16_t(k + 1)));
            Place(size_t(k), MacroKey(0x200 + uint32_t(k)), k);
        }
        CaptureLogAndBoxes capture;
        const KbMatrixBuild build = Build(false, c.bufferSize, c.slots);

        EXPECT_EQ(build.lastBuffer, c.fit);
        EXPECT_EQ(build.macroKeys, c.fit);
        EXPECT_EQ(MacroPagesOf(build, c.bufferSize), 4u);
        // The last buffer that fits holds the macro of key fit − 1 (loop count = fit).
        const size_t last = size_t(c.fit - 1) * c.bufferSize;
        EXPECT_EQ(build.macros[last + 1], uint8_t(c.fit));
        EXPECT_EQ(build.matrix[size_t(c.fit - 1)], 0x10000100u + uint32_t(c.fit - 1));
        // The key left without a buffer is switched off, not pointed at another key's macro.
        EXPECT_EQ(build.matrix[size_t(c.fit)], 0u);
        EXPECT_TRUE(capture.Logged("Macro buffers full: Key[0][" + std::to_string(c.fit) + "] gets no macro"));
    }
}

TEST_F(KbMatrixTest, MissingMacroIsLoggedAndLeftOut) {
    Place(0, MacroKey(0x999), 3);
    CaptureLogAndBoxes capture;
    const KbMatrixBuild build = Build();
    EXPECT_EQ(build.matrix[3], 0u);
    EXPECT_TRUE(capture.Logged("Key[0][0] Set To Macro NULL"));
    EXPECT_EQ(capture.boxes.size(), 1u);  // the key has no code
}

}  // namespace
}  // namespace pexon
