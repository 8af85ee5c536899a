// The key-matrix report (6) and the mode-data report (8), checked against bytes worked out by
// hand: slot codes, macro buffers and their numbers, the identity tail.
#include <vector>

#include "MouseTestSupport.h"
#include "device/mouse/MouseMatrix.h"
#include "device/mouse/MouseModeData.h"

namespace pexon::test {
namespace {

using Bytes = std::vector<uint8_t>;
// These six bytes are what General() places at offset 52 of the general data; the key-matrix
// report must end with them.
const Bytes kIdentity{0x56, 0x58, 0x4D, 0x53, 0x07, 0x01};

class MouseMatrixTest : public MouseCatalogueTest {
protected:
    // The builder gets the same sizes as the fixture's hwParam (128-byte macro buffers, 64 slots),
    // with macro protocol 1 and the 0x3360 sensor.
    MatrixContext Context() const {
        MatrixContext c;
        c.buttons = gVar.ms.keyTable;
        c.sensorId = 0x3360;
        c.macProtocol = 1;
        c.bufferSize = 128;
        c.macroSlots = 64;
        return c;
    }
    GeneralData General() const {
        GeneralData g{};
        std::copy(kIdentity.begin(), kIdentity.end(), g.begin() + 52);
        return g;
    }
    // msFw picks the mouse variant; by the sizes asserted below, 7 sends three key modes and 3
    // sends one.
    std::vector<uint8_t> Build(const ProfileMouse& ms, int msFw) {
        return BuildKeyMatrix(ms, m_macros, *MouseVariantOf(msFw), General(), Context());
    }
    MacroList m_macros;
};

TEST_F(MouseMatrixTest, AllZeroKeysSendEverySlotOffWithItsNumber) {
    const ProfileMouse ms{};
    const std::vector<uint8_t> m = Build(ms, 7);
    // 1024 bytes of macro buffers, then 3 key modes of 10 slots of 4 bytes, which is 120 bytes of
    // codes.
    ASSERT_EQ(m.size(), 1144u);
    for (size_t mode = 0; mode < 3; ++mode) {
        for (uint32_t slot = 0; slot < 10; ++slot) {
            if (mode == 2 && slot >= 8) continue;  // under the identity tail
            // An unassigned slot carries the key-off code 0x150 ORed with its 1-based number,
            // little-endian at 1024 + (mode * 10 + slot) * 4.
            EXPECT_EQ(Le32(m, 1024 + (mode * 10 + slot) * 4), 0x151 + slot) << mode << " " << slot;
        }
    }
    EXPECT_TRUE(std::all_of(m.begin(), m.begin() + 1024, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(Bytes(m.end() - 6, m.end()), kIdentity);
    // The identity covers the upper half of slot 9 and all of slot 10 of key mode 3.
    EXPECT_EQ(Bytes(m.begin() + 1024 + 112, m.begin() + 1024 + 114), (Bytes{0x59, 0x01}));
}

TEST_F(MouseMatrixTest, OneKeyModeIn1064BytesEndsWithTheIdentity) {
    ProfileMouse ms{};
    ms.keys[0][0] = Function(kKindMouseButton, kMouseLeftClick);
    ms.keys[0][3] = Function(kKindSpecial, kSpecialDpiUp);
    ms.keys[1][0] = Function(kKindMouseButton, kMouseRightClick);  // key mode 2: not sent
    const std::vector<uint8_t> m = Build(ms, 3);
    ASSERT_EQ(m.size(), 1064u);
    // Each code is ORed with its slot number: left click 0xF010 in slot 1 gives 0xF011, and DPI up
    // 0x2040 in slot 4 gives 0x2044.
    EXPECT_EQ(Le32(m, 1024), 0xF011u);
    EXPECT_EQ(Le32(m, 1028), 0x152u);
    EXPECT_EQ(Le32(m, 1036), 0x2044u);
    // Slot 8 of 10 is still clear of the identity, which starts at byte 1058.
    EXPECT_EQ(Le32(m, 1052), 0x158u);
    EXPECT_EQ(Bytes(m.begin() + 1056, m.begin() + 1058), (Bytes{0x59, 0x01}));  // slot 9's lower half
    EXPECT_EQ(Bytes(m.end() - 6, m.end()), kIdentity);
}

TEST_F(MouseMatrixTest, ButtonsGoToTheirCatalogueSlots) {
    // nMatrixIndex chooses the slot. Index 4 puts the left click at byte 1036 as 0xF014, and index
    // 1 puts back at 1024 as 0xF311. Index 0 places the forward button nowhere, so slot 6 stays
    // off as 0x156.
    gVar.ms.keyTable[0][0].nMatrixIndex = 4;
    gVar.ms.keyTable[0][3].nMatrixIndex = 1;
    gVar.ms.keyTable[0][5].nMatrixIndex = 0;  // not on the mouse
    ProfileMouse ms{};
    ms.keys[0][0] = Function(kKindMouseButton, kMouseLeftClick);
    ms.keys[0][3] = Function(kKindMouseButton, kMouseBack);
    ms.keys[0][5] = Function(kKindMouseButton, kMouseForward);
    const std::vector<uint8_t> m = Build(ms, 8);
    EXPECT_EQ(Le32(m, 1024), 0xF311u);
    EXPECT_EQ(Le32(m, 1036), 0xF014u);
    EXPECT_EQ(Le32(m, 1044), 0x156u);
}

TEST_F(MouseMatrixTest, AFunctionWithoutCodeLeavesTheSlotOffAndSaysSo) {
    ProfileMouse ms{};
    ms.keys[0][1] = Function(kKindSpecial, kSpecialShift);
    const std::vector<uint8_t> m = Build(ms, 8);
    EXPECT_EQ(Le32(m, 1028), 0x152u);
    // The slot keeps its off code, and one plain box is recorded as caption and text joined by a
    // colon.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Error: Invaild key code"}));
}

TEST_F(MouseMatrixTest, AMacroOnTwoButtonsIsConvertedOnceIntoOneBuffer) {
    m_macros.Add(MakeMacro(0x500, 1, {{'A', 1, 30}, {'A', 0, 40}}, 3));
    m_macros.Add(MakeMacro(0x600, 0, {{'B', 1, 1300}}, 1));
    m_macros.FindById(0x600)->dwBufferId = 5;  // left from an apply that stopped early
    ProfileMouse ms{};
    ms.keys[0][2] = MacroKey(0x500);
    ms.keys[2][6] = MacroKey(0x500);
    ms.keys[1][4] = MacroKey(0x600);
    const std::vector<uint8_t> m = Build(ms, 7);

    // Buffer 1 holds 00 03 for the loop count 3, then A pressed after 30 ms (3 units of 10 ms),
    // then A released after 40 ms with 0x80 set, then zeros.
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 10), (Bytes{0x00, 0x03, 0x03, 0x04, 0x84, 0x04, 0, 0, 0, 0}));
    // Buffer 2 starts at 128; its 1300 ms press takes the four-byte form: remainder 0, usage 5, 13
    // hundreds, then 3.
    EXPECT_EQ(Bytes(m.begin() + 128, m.begin() + 136), (Bytes{0x00, 0x01, 0x00, 0x05, 13, 3, 0, 0}));
    EXPECT_TRUE(std::all_of(m.begin() + 256, m.begin() + 1024, [](uint8_t b) { return b == 0; }));
    // A macro code is the buffer number times 0x1000, plus the loop-mode bit, 0x90 and the slot
    // number: 0x1000 | 0x200 | 0x90 | 3.
    EXPECT_EQ(Le32(m, 1024 + 2 * 4), 0x1293u);             // mode 1, slot 3: buffer 1, loop mode 1
    EXPECT_EQ(Le32(m, 1024 + (20 + 6) * 4), 0x1297u);      // mode 3, slot 7: the same buffer
    EXPECT_EQ(Le32(m, 1024 + (10 + 4) * 4), 0x2195u);      // mode 2, slot 5: buffer 2
    // Buffer numbers are handed out from 1 in the order keys are scanned, and the stale 5 is
    // overwritten with 2.
    EXPECT_EQ(m_macros.FindById(0x500)->dwBufferId, 1u);
    EXPECT_EQ(m_macros.FindById(0x600)->dwBufferId, 2u);
    // The macro shared by two keys is assigned a buffer only once.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "New Assign Buffer_ID= 1"), 1);
}

TEST_F(MouseMatrixTest, AMacroThatFindsNoRoomGetsNoBufferAndTheLogSaysSo) {
    ProfileMouse ms{};
    // Nine macros, eight buffers of 128 bytes in the 1024-byte area.
    for (uint32_t i = 0; i < 9; ++i) {
        MacroRecord macro = MakeMacro(0x700 + i, 0, {});
        // A 5000 ms delay takes the four-byte form, so 31 events fill a buffer up to byte 125.
        for (size_t e = 0; e < kMacroEventSlots; ++e) SetMacroEventAt(macro, e, {'C', 1, 5000});
        m_macros.Add(macro);
        // Keys [0][0..2], [1][0..2] and [2][0..2] are filled in turn, so 0x708 on [2][2] is the
        // one left without a buffer.
        ms.keys[i / 3][i % 3] = MacroKey(0x700 + i);
    }
    const std::vector<uint8_t> m = Build(ms, 7);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(m[i * 128 + 1], 1) << i;          // each buffer starts with its loop count
        EXPECT_EQ(m[i * 128 + 125], 3) << i;        // 31 long events, the last ending at 125
        EXPECT_EQ(m[i * 128 + 126], 0) << i;        // then the end mark
    }
    // With buffer 0, the code is loop mode 0 (0x100) | 0x90 | slot 3.
    EXPECT_EQ(Le32(m, 1024 + (20 + 2) * 4), 0x0193u);  // the ninth: buffer 0
    EXPECT_EQ(m_macros.FindById(0x708)->dwBufferId, 0u);
    // The eighth macro, on key [2][1], takes buffer 8: 0x8000 | 0x100 | 0x90 | 2.
    EXPECT_EQ(Le32(m, 1024 + (20 + 1) * 4), 0x8192u);
    EXPECT_EQ(Le32(m, 1024 + (20 + 3) * 4), 0x154u);    // the codes after the area are intact
    EXPECT_TRUE(Logged("Key[2][2] Macro 0x00000708 gets no buffer: the mouse's macro area is full"));
}

TEST_F(MouseMatrixTest, AMacroThatIsNotInTheListIsLogged) {
    ProfileMouse ms{};
    ms.keys[0][0] = MacroKey(0x42);
    const std::vector<uint8_t> m = Build(ms, 8);
    // A macro id missing from the list leaves the slot at its off code.
    EXPECT_EQ(Le32(m, 1024), 0x151u);
    EXPECT_TRUE(Logged("Key[0][0] Set To Macro NULL"));
}

class MouseModeDataTest : public MouseCatalogueTest {};

TEST_F(MouseModeDataTest, KeyModeAndRatesAndTheResetBytes) {
    uint8_t mode[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    const uint32_t rates[3] = {0x125, 0x1000, 0x777};
    // Without the reset flag only bytes 0..3 are written, and byte 0 is the key mode plus one;
    // bytes 4..7 keep their 9s.
    FillModeData(mode, 1, rates, false, gVar.pSensorCfg);
    EXPECT_EQ(Bytes(mode, mode + 8), (Bytes{2, 1, 4, 0, 9, 9, 9, 9}));

    FillModeData(mode, 2, rates, true, gVar.pSensorCfg);  // default level 1
    // With the reset flag, byte 4 is the sensor's default level plus one, and bytes 5..7 are
    // written too.
    EXPECT_EQ(Bytes(mode, mode + 8), (Bytes{3, 1, 4, 0, 2, 3, 1, 0}));

    gVar.pSensorCfg->defaultLevel = 3;
    FillModeData(mode, 0, rates, true, gVar.pSensorCfg);
    EXPECT_EQ(mode[4], 4);
    gVar.pSensorCfg->defaultLevel = -1;
    FillModeData(mode, 0, rates, true, gVar.pSensorCfg);
    // A negative default level writes 2, the same byte as level 1.
    EXPECT_EQ(mode[4], 2);
}

TEST_F(MouseModeDataTest, AKeyModeThatDoesNotExistIsSentAsTheFirst) {
    uint8_t mode[8] = {};
    const uint32_t rates[3] = {0x500, 0x500, 0x500};
    // Even with no sensor configuration, key mode 7 is written as the first mode.
    FillModeData(mode, 7, rates, false, nullptr);
    EXPECT_EQ(mode[0], 1);
    EXPECT_EQ(mode[1], 3);
}

}  // namespace
}  // namespace pexon::test
