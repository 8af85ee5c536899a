// The virtual keyboard: access command, profile request and answer, and the report-6 commands,
// with bytes built by hand from the keyboard protocol's tables.
#include <cerrno>

#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

constexpr uint16_t kKeyboard = 2;

class SimKeyboardTest : public SimFolderTest {
protected:
    void SetUp() override {
        SimFolderTest::SetUp();
        m_data = Open(kKeyboard, 1032);
        m_cmd = Open(kKeyboard, 6);
        ASSERT_TRUE(m_data && m_cmd);
    }
    int Access(std::array<uint8_t, 4> code = {0x56, 0x58, 0x4B, 0x42}) {
        const uint8_t r[6] = {5, 1, code[0], code[1], code[2], code[3]};
        return SetFeature(m_cmd, r, 6);
    }
    // A report-6 command: header bytes 0, 1, 3, then data from byte 7.
    static std::vector<uint8_t> Command(uint8_t command, uint8_t page, uint8_t mark) {
        return Report(6, 1031, {{0, command}, {1, page}, {3, mark}});
    }
    HIDPORT_HANDLE m_data = nullptr;
    HIDPORT_HANDLE m_cmd = nullptr;
};

TEST_F(SimKeyboardTest, RefusesConfigurationBeforeTheAccessCommand) {
    auto matrix = Command(4, 0xC8, 0x40);
    EXPECT_EQ(SetFeature(m_data, matrix.data(), 1032), 0);
    EXPECT_EQ(HidGetLastError(), EACCES);
    EXPECT_EQ(Access({1, 2, 3, 4}), 0);  // not the keyboard's code
    EXPECT_EQ(HidGetLastError(), EPIPE);
    ASSERT_EQ(Access(), 1);
    EXPECT_EQ(SetFeature(m_data, matrix.data(), 1032), 1);
    EXPECT_EQ(State(SimKind::Keyboard)["access"], true);

    ASSERT_EQ(m_control->Unplug(SimKind::Keyboard), "");  // access lasts until unplugged
    ASSERT_EQ(m_control->Plug(SimKind::Keyboard), "");
    EXPECT_EQ(State(SimKind::Keyboard)["access"], false);
}

TEST_F(SimKeyboardTest, AnswersTheProfileRequestOnReport6) {
    ASSERT_EQ(Access(), 1);
    // The request is seven bytes with the id, one more than the collection's report: the
    // report's own six go out.
    const uint8_t request[7] = {5, 0x83, 0, 0, 0, 0, 0};
    ASSERT_EQ(SetFeature(m_cmd, request, 7), 1);
    auto answer = Report(6, 1031);
    ASSERT_EQ(GetFeature(m_data, answer.data(), 1032), 1);
    EXPECT_EQ(answer[1 + 0], 0x83);
    EXPECT_EQ(answer[1 + 7 + 0], 0);     // Global byte 0: Pro1 active
    EXPECT_EQ(answer[1 + 7 + 1], 0x14);  // the firmware's own global bytes
    EXPECT_EQ(answer[1 + 7 + 8], 1);     // Pro1 effect code
}

TEST_F(SimKeyboardTest, DecodesSetProfile) {
    ASSERT_EQ(Access(), 1);
    auto r = Command(3, 0, 0);
    const size_t cfg = 1 + 7;     // OnboardCfg in the report buffer
    r[cfg + 0] = 1;               // Pro2 active
    r[cfg + 1] = 0x99;            // not the host's to change
    const size_t pro1 = cfg + 8;
    r[pro1 + 0] = 0x0F;           // game-group effect
    r[pro1 + 4] = 1;
    r[pro1 + 5] = 3;              // brightness 3
    r[pro1 + 6] = 0x82;           // speed 2, bit 7 set
    r[pro1 + 9] = 0xFF;           // colour 1 = 0x0000FF (red): bytes 00 00 FF
    r[pro1 + 59] = 0xFF;          // first extra colour 0x00FF00 (green): 00 FF 00
    ASSERT_EQ(SetFeature(m_data, r.data(), 1032), 1);

    const nlohmann::json s = State(SimKind::Keyboard);
    EXPECT_EQ(s["activeProfile"], 1);
    EXPECT_EQ(s["global"], "0114010000000000");
    const nlohmann::json& p = s["profiles"][0];
    EXPECT_EQ(p["effect"], 0x0F);
    EXPECT_EQ(p["flag"], 1);
    EXPECT_EQ(p["brightness"], 3);
    EXPECT_EQ(p["speed"], 2);
    EXPECT_EQ(p["colourMode"], true);
    EXPECT_EQ(p["colours"][0], "ff0000");
    EXPECT_EQ(p["extraColours"][0], "00ff00");
    EXPECT_EQ(s["profiles"][1]["effect"], 0);  // Pro2 as sent: all zero
}

TEST_F(SimKeyboardTest, DecodesKeyMatrixFnTablesAndMacros) {
    ASSERT_EQ(Access(), 1);
    auto matrix = Command(4, 0xC8, 0x40);
    auto word = [&](size_t index, uint32_t code) {  // most significant byte first
        for (size_t b = 0; b < 4; ++b) matrix[1 + 7 + index * 4 + b] = static_cast<uint8_t>(code >> (24 - 8 * b));
    };
    word(0, 0x00000004);    // A
    word(5, 0x10000100);    // macro, loop mode 0, buffer 1
    word(10, 0x02000000);   // goes to Fn slot 0
    word(132, 0x0000003A);  // Fn slot 0 alone: F1
    word(180, 0x040000E9);  // Fn slot 0 with Fn: volume up
    ASSERT_EQ(SetFeature(m_data, matrix.data(), 1032), 1);

    auto macros = Command(5, 0xCC, 0x40);
    // One loop; press B after 2 ms (sent as the smallest, 3); release B after 128 ms (long
    // form: 28, B, 0, 3, hundreds 0x0001).
    const uint8_t buffer1[] = {0x00, 0x01, 0x03, 0x05, 0x9C, 0x05, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00};
    std::copy(std::begin(buffer1), std::end(buffer1), macros.begin() + 1 + 7);
    ASSERT_EQ(SetFeature(m_data, macros.data(), 1032), 1);

    const nlohmann::json s = State(SimKind::Keyboard);
    EXPECT_EQ(s["keys"]["0"]["type"], "key");
    EXPECT_EQ(s["keys"]["0"]["usage"], 4);
    EXPECT_EQ(s["keys"]["5"]["type"], "macro");
    EXPECT_EQ(s["keys"]["5"]["buffer"], 1);
    EXPECT_EQ(s["keys"]["10"]["type"], "fn-slot");
    EXPECT_EQ(s["fnSingle"]["0"]["usage"], 0x3A);
    EXPECT_EQ(s["fnCombo"]["0"]["type"], "consumer");
    EXPECT_EQ(s["fnCombo"]["0"]["usage"], 0xE9);
    EXPECT_EQ(s["keys"].size(), 3u);
    EXPECT_EQ(s["macros"]["1"]["loops"], 1);
    EXPECT_EQ(s["macros"]["1"]["events"],
              nlohmann::json::parse(R"([{"down":true,"key":5,"delayMs":3},{"down":false,"key":5,"delayMs":128}])"));

    auto badPage = Command(5, 0xCE, 0x40);
    EXPECT_EQ(SetFeature(m_data, badPage.data(), 1032), 0);
    auto badMark = Command(4, 0xC8, 0x00);
    EXPECT_EQ(SetFeature(m_data, badMark.data(), 1032), 0);
    auto unknown = Command(7, 0, 0);
    EXPECT_EQ(SetFeature(m_data, unknown.data(), 1032), 0);
    EXPECT_EQ(HidGetLastError(), EPIPE);
}

TEST_F(SimKeyboardTest, DecodesGameGroupColourPlanes) {
    ASSERT_EQ(Access(), 1);
    auto first = Command(9, 172, 0x40);
    const size_t data = 1 + 7;
    // Set 0, LED 35: colour 0x00FF8040 as planes of bits 23..16, 15..8, 7..0.
    first[data + 35] = 0xFF;
    first[data + 132 + 35] = 0x80;
    first[data + 264 + 35] = 0x40;
    // Set 2 (the page's second set), LED 0: 0x0000FF.
    first[data + 396 + 264] = 0xFF;
    ASSERT_EQ(SetFeature(m_data, first.data(), 1032), 1);
    auto second = Command(9, 176, 0x40);
    second[data + 131] = 0x01;  // set 4, LED 131, bits 23..16 only
    ASSERT_EQ(SetFeature(m_data, second.data(), 1032), 1);
    auto wrong = Command(9, 173, 0x40);
    EXPECT_EQ(SetFeature(m_data, wrong.data(), 1032), 0);

    const nlohmann::json groups = State(SimKind::Keyboard)["gameGroups"];
    EXPECT_EQ(groups[0]["set"], 0);
    EXPECT_EQ(groups[0]["leds"], nlohmann::json({{"35", "4080ff"}}));
    EXPECT_EQ(groups[1]["set"], 2);
    EXPECT_EQ(groups[1]["leds"], nlohmann::json({{"0", "ff0000"}}));
    EXPECT_EQ(groups[2]["leds"], nlohmann::json({{"131", "000001"}}));
    EXPECT_TRUE(groups[3]["leds"].empty());
}

}  // namespace
}  // namespace pexon::sim::test
