// Macro records turned into the mouse's macro buffers in both delay forms, checked against
// bytes worked out by hand.
#include <vector>

#include "MouseTestSupport.h"
#include "device/mouse/MouseMacro.h"

namespace pexon::test {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kBuffer = 128;

class MouseMacroTest : public MouseCatalogueTest {
protected:
    // Converts into a 128-byte buffer in the middle of a guarded area.
    int Convert(const MacroRecord& m, int protocol) {
        m_area.assign(kBuffer + 32, 0xCC);
        return MouseMacroBuffer(m, std::span<uint8_t>(m_area.data() + 16, kBuffer), protocol);
    }
    Bytes Head(size_t n) const { return Bytes(m_area.begin() + 16, m_area.begin() + 16 + long(n)); }
    bool GuardsIntact() const {
        for (size_t i = 0; i < 16; ++i)
            if (m_area[i] != 0xCC || m_area[16 + kBuffer + i] != 0xCC) return false;
        return true;
    }
    bool ZeroFrom(size_t from) const {
        for (size_t i = from; i < kBuffer; ++i)
            if (m_area[16 + i] != 0) return false;
        return true;
    }
    Bytes m_area;
};

TEST_F(MouseMacroTest, Protocol1ShortAndLongDelays) {
    const MacroRecord m = MakeMacro(1, 0,
                                    {{'A', 1, 5},       // under 10 ms: one unit
                                     {'A', 0, 1300},    // past 1270 ms: the four-byte form
                                     {16, 1, 50},       // shift as its usage
                                     {16, 0, 1270},     // the longest short delay
                                     {240, 1, 1301}},   // the left button as it is
                                    0);
    EXPECT_EQ(Convert(m, 1), 17);
    EXPECT_EQ(Head(20), (Bytes{0x00, 0x01,               // loop count 0 is sent as 1
                               0x01, 0x04,
                               0x80, 0x04, 13, 3,
                               0x05, 0xE1,
                               0xFF, 0xE1,
                               0x01, 0xF0, 13, 3,
                               0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(ZeroFrom(18));
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(MouseMacroTest, APressHeld1300MsUsesTheFourByteForm) {
    const MacroRecord m = MakeMacro(1, 0, {{'A', 1, 1300}}, 2);
    EXPECT_EQ(Convert(m, 1), 7);
    EXPECT_EQ(Head(8), (Bytes{0x00, 0x02, 0x00, 0x04, 13, 3, 0, 0}));
}

TEST_F(MouseMacroTest, Protocol2CountsMillisecondsUpTo127) {
    const MacroRecord m = MakeMacro(1, 0,
                                    {{'A', 1, 0},       // no delay: one unit
                                     {'A', 0, 127},
                                     {17, 1, 128},      // ctrl; 128 ms: 28 and one hundred
                                     {91, 0, 3}},       // left Windows key
                                    0x0102);
    EXPECT_EQ(Convert(m, 2), 13);
    EXPECT_EQ(Head(14), (Bytes{0x01, 0x02, 0x01, 0x04, 0xFF, 0x04, 0x1C, 0xE0, 0x01, 0x03, 0x83, 0xE3, 0x00, 0x00}));
}

TEST_F(MouseMacroTest, DelaysPastTheLongFormsRangeAreHeldAt25599Ms) {
    const MacroRecord m = MakeMacro(1, 0, {{'A', 1, 25599}, {'A', 0, 25600}, {'B', 1, 65000}});
    EXPECT_EQ(Convert(m, 1), 15);
    EXPECT_EQ(Head(16), (Bytes{0x00, 0x01,
                               0x63, 0x04, 0xFF, 3,
                               0xE3, 0x04, 0xFF, 3,   // not 0 hundreds: the delay is kept at 25599
                               0x63, 0x05, 0xFF, 3,
                               0, 0}));
}

TEST_F(MouseMacroTest, AFullBufferStopsBeforeItsEndAndKeepsTheEndMark) {
    MacroRecord shortEvents = MakeMacro(1, 0, {});
    for (size_t i = 0; i < kMacroEventSlots; ++i) SetMacroEventAt(shortEvents, i, {'A', uint16_t(i % 2 == 0), 20});
    // 62 two-byte events from byte 2; the next would leave no room for the end mark.
    EXPECT_EQ(Convert(shortEvents, 1), 127);
    EXPECT_EQ(m_area[16 + 124], 0x82);  // the 62nd event, a release
    EXPECT_EQ(m_area[16 + 125], 0x04);
    EXPECT_EQ(Head(kBuffer).back(), 0x00);
    EXPECT_EQ(m_area[16 + 126], 0x00);
    EXPECT_TRUE(GuardsIntact());

    MacroRecord longEvents = MakeMacro(1, 0, {});
    for (size_t i = 0; i < kMacroEventSlots; ++i) SetMacroEventAt(longEvents, i, {'A', 1, 2000});
    // 31 four-byte events (2..125), the end mark at 126.
    EXPECT_EQ(Convert(longEvents, 1), 127);
    EXPECT_EQ(Head(kBuffer)[122], 0x00);
    EXPECT_EQ(Head(kBuffer)[125], 3);
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(MouseMacroTest, AnUnknownProtocolWritesNothing) {
    const MacroRecord m = MakeMacro(1, 0, {{'A', 1, 5}});
    EXPECT_EQ(Convert(m, 3), 0);
    EXPECT_EQ(Head(4), (Bytes{0xCC, 0xCC, 0xCC, 0xCC}));
}

TEST_F(MouseMacroTest, AKeyWithoutUsageIsLoggedAndSentAsZero) {
    const MacroRecord m = MakeMacro(1, 0, {{0xF6, 1, 10}});  // wheel down has no keyboard usage
    EXPECT_EQ(Convert(m, 1), 5);
    EXPECT_EQ(Head(4), (Bytes{0x00, 0x01, 0x01, 0x00}));
    EXPECT_TRUE(Logged("StMacro_To_HdMacro: get wrong hid"));
}

}  // namespace
}  // namespace pexon::test
