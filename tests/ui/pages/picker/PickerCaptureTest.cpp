// The function picker's key capture on its own: key sequences and the combination they leave,
// with the tick count moved by hand.
#include "tests/platform/FakeTickClock.h"
#include "ui/pages/picker/PickerCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace pexon::test {
namespace {

// A script of key events: "+17" press of code 17, "-17" its release, "*17" a press repeated
// by a held key (the same event again), "w1000" the clock moves on by 1000 ms.
void Play(CPickerCapture& capture, CFakeTickClock& clock, const std::string& script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
        if (word[0] == 'w') {
            clock.Advance(std::stoull(word.substr(1)));
            continue;
        }
        const auto nKey = static_cast<std::uint32_t>(std::stoul(word.substr(1)));
        capture.OnKeyEvent(nKey, word[0] == '-');
    }
}

struct Sequence {
    const char* szName;
    const char* szScript;
    std::uint32_t nExpected;  // byte 0 modifiers, byte 1 first key, byte 2 second key
};

// Codes: 16 Shift, 17 Ctrl, 18 Alt, 91 left Win, 0xA1 right Shift, 0xA3 right Ctrl,
// 0xA5 right Alt; 65 'A', 66 'B', 67 'C', 13 Enter.
const Sequence kSequences[] = {
    {"Ctrl A B", "+17 +65 -65 +66 -66 -17", 0x424101},
    {"a third key starts afresh", "+17 +65 -65 +66 -66 +67 -67", 0x004300},
    {"Shift then Ctrl keeps only Ctrl", "+16 +17", 0x000001},
    {"Ctrl then Shift", "+17 +16", 0x000003},
    {"Ctrl Win Alt Shift in order", "+17 +91 +18 +16", 0x00000F},
    {"Alt then Win starts afresh", "+18 +91", 0x000008},
    {"right-hand modifiers", "+163 +165 +161", 0x000070},
    {"left and right Ctrl start afresh", "+17 +163", 0x000010},
    {"a held key counts once", "+17 *17 *17 +65 *65 *65", 0x004101},
    {"the same key again stays the first key", "+65 -65 +65 -65", 0x004100},
    {"Enter is a key like any other", "+17 +13", 0x000D01},
    {"a gap of 999 ms continues", "+17 w999 +65", 0x004101},
    {"a gap of a second starts afresh", "+17 w1000 +65", 0x004100},
    {"the gap counts from the last press", "+17 w600 +65 -65 w600 +66", 0x424101},
    {"a release does not restart the gap", "+17 w900 -17 w200 +65", 0x004100},
    {"codes that are no key change nothing", "+17 +0 +256", 0x000001},
};

class PickerCaptureTable : public testing::TestWithParam<Sequence> {};

TEST_P(PickerCaptureTable, LeavesTheCombination) {
    CFakeTickClock clock;
    PickerCaptureMemory memory;
    CPickerCapture capture(memory);
    Play(capture, clock, GetParam().szScript);
    EXPECT_EQ(capture.Combination(), GetParam().nExpected) << std::hex << capture.Combination();
}

INSTANTIATE_TEST_SUITE_P(Sequences, PickerCaptureTable, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& param) {
                             std::string name;
                             for (const char* p = param.param.szName; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

// Only events that change the combination ask for it to be shown again.
TEST(PickerCapture, ReportsOnlyChanges) {
    CFakeTickClock clock;
    PickerCaptureMemory memory;
    CPickerCapture capture(memory);
    EXPECT_TRUE(capture.OnKeyEvent(17, false));
    EXPECT_FALSE(capture.OnKeyEvent(17, false));  // repeated by the held key
    EXPECT_FALSE(capture.OnKeyEvent(17, true));   // a release
    EXPECT_FALSE(capture.OnKeyEvent(17, true));
    EXPECT_FALSE(capture.OnKeyEvent(0, false));
    EXPECT_TRUE(capture.OnKeyEvent(65, false));
}

// The last event is shared by every picker: a picker opened while a key is still held does
// not take its repeats as a new press, and a fresh picker starts with nothing.
TEST(PickerCapture, MemoryIsSharedBetweenPickers) {
    CFakeTickClock clock;
    PickerCaptureMemory memory;
    CPickerCapture first(memory);
    first.OnKeyEvent(65, false);
    CPickerCapture second(memory);
    EXPECT_EQ(second.Combination(), 0u);
    EXPECT_FALSE(second.OnKeyEvent(65, false));
    EXPECT_EQ(second.Combination(), 0u);
    second.OnKeyEvent(65, true);
    EXPECT_TRUE(second.OnKeyEvent(65, false));
    EXPECT_EQ(second.Combination(), 0x004100u);
    // The press time is shared too: a second later the next press starts afresh.
    clock.Advance(1000);
    CPickerCapture third(memory);
    third.OnKeyEvent(17, false);
    third.OnKeyEvent(66, false);
    EXPECT_EQ(third.Combination(), 0x004201u);
}

}  // namespace
}  // namespace pexon::test
