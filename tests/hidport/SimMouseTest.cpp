// The virtual mouse answering and decoding reports built by hand from the mouse protocol's
// tables, through the library's C interface as the program calls it.
#include <cerrno>

#include "SimTestSupport.h"

namespace pexon::sim::test {
namespace {

constexpr uint16_t kMouse = 1;
constexpr size_t kGeneral = 58;

class SimMouseTest : public SimFolderTest {};

TEST_F(SimMouseTest, OpensTheFourCollectionsByTheirLengths) {
    EXPECT_NE(Open(kMouse, 1145), nullptr);
    EXPECT_NE(Open(kMouse, 59), nullptr);
    EXPECT_NE(Open(kMouse, 5, true), nullptr);
    EXPECT_NE(Open(kMouse, 9), nullptr);
    EXPECT_EQ(Open(kMouse, 1065), nullptr);  // the length of a mouse of firmware 3
    EXPECT_EQ(HidGetLastError(), ENODEV);
}

TEST_F(SimMouseTest, GeneralDataCarriesIdentityAndSensor) {
    HIDPORT_HANDLE h = Open(kMouse, 59);
    ASSERT_NE(h, nullptr);
    auto r = Report(4, kGeneral);
    ASSERT_EQ(GetFeature(h, r.data(), 59), 1);
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[1 + 2] >> 4, 6);  // sensor number 6 (0x3360) in bits 7..4 of byte 2
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 1 + 52, r.end()), (std::vector<uint8_t>{0x56, 0x58, 0x4D, 0x53, 0x07, 0x01}));
    EXPECT_EQ(r[1 + 1] & 0x0F, 6);  // six levels enabled when new

    char16_t product[260];
    ASSERT_EQ(GetProductString(h, product, 260), 1);
    EXPECT_EQ(std::u16string(product), u"Vexa Gaming Mouse");
}

TEST_F(SimMouseTest, DecodesGeneralDataOfFormB) {
    HIDPORT_HANDLE h = Open(kMouse, 59);
    ASSERT_NE(h, nullptr);
    // Firmware 7, sensor 0x3360 (codes: step number; 800 = 2, 1600 = 5, 3200 = 10, 4000 = 12).
    auto r = Report(4, kGeneral,
                    {{0, 0x41}, {1, 0x13}, {2, 0x00}, {20, 0x35}, {21, 2},
                     {22, 0xFF}, {23, 0x00}, {24, 0x00}, {25, 0x00}, {26, 0xFF}, {27, 0x00},
                     {43, 1}, {44, 2}, {45, 3}, {46, 7}, {51, 0x21}});
    const uint8_t dpi[16] = {0x02, 0x05, 0x8A, 0x0C, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    std::copy(std::begin(dpi), std::end(dpi), r.begin() + 1 + 4);
    ASSERT_EQ(SetFeature(h, r.data(), 59), 1);  // identity bytes left 0: the mouse keeps its own

    const nlohmann::json s = State(SimKind::Mouse);
    const nlohmann::json& levels = s["dpi"]["levels"];
    EXPECT_EQ(s["dpi"]["enabledCount"], 3);
    EXPECT_EQ(s["dpi"]["xySeparate"], false);
    EXPECT_EQ(levels[0]["x"], 800);
    EXPECT_EQ(levels[0]["colour"], "red");
    EXPECT_EQ(levels[1]["x"], 1600);
    EXPECT_EQ(levels[1]["colour"], "green");
    EXPECT_EQ(levels[2]["x"], 3200);
    EXPECT_EQ(levels[2]["disabled"], true);
    EXPECT_EQ(levels[2]["colour"], "blue");
    EXPECT_EQ(levels[3]["x"], 4000);
    EXPECT_EQ(levels[3]["colour"], "white");
    EXPECT_EQ(levels[4]["disabled"], true);
    EXPECT_EQ(s["lighting"]["effect"], 3);
    EXPECT_EQ(s["lighting"]["parameter"], 5);
    EXPECT_EQ(s["lighting"]["colourFlag"], 2);
    EXPECT_EQ(s["lighting"]["colours"][0], "ff0000");
    EXPECT_EQ(s["lighting"]["colours"][1], "00ff00");
    EXPECT_EQ(s["lighting"]["extra"], true);
    EXPECT_EQ(s["identity"], "56584d530701");

    auto back = Report(4, kGeneral);
    ASSERT_EQ(GetFeature(h, back.data(), 59), 1);
    EXPECT_EQ(back[1 + 2], 0x60);  // the sensor nibble is the mouse's own
    EXPECT_EQ(back[1 + 52], 0x56);
}

TEST_F(SimMouseTest, XySeparateLevelsTakeTwoBytes) {
    HIDPORT_HANDLE h = Open(kMouse, 59);
    ASSERT_NE(h, nullptr);
    auto r = Report(4, kGeneral, {{1, 0x12}, {2, 0x01}});
    const uint8_t dpi[16] = {0x03, 0x05, 0x0C, 0x11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    std::copy(std::begin(dpi), std::end(dpi), r.begin() + 1 + 4);
    ASSERT_EQ(SetFeature(h, r.data(), 59), 1);
    const nlohmann::json levels = State(SimKind::Mouse)["dpi"]["levels"];
    EXPECT_EQ(levels[0]["x"], 1000);
    EXPECT_EQ(levels[0]["y"], 1600);
    EXPECT_EQ(levels[1]["x"], 4000);
    EXPECT_EQ(levels[1]["y"], 8000);
    EXPECT_EQ(levels[2]["disabled"], true);
}

TEST_F(SimMouseTest, DecodesKeyMatrixAndMacro) {
    HIDPORT_HANDLE h = Open(kMouse, 1145);
    ASSERT_NE(h, nullptr);
    auto r = Report(6, 1144);
    // Macro buffer 1: two loops; press A after 50 ms (short form, units of 10 ms), release A
    // after 1300 ms (long form: 1300 mod 100 = 0, hundreds 13, then 3); end mark.
    const uint8_t macro[] = {0x00, 0x02, 0x05, 0x04, 0x80, 0x04, 0x0D, 0x03, 0x00, 0x00};
    std::copy(std::begin(macro), std::end(macro), r.begin() + 1);
    const uint32_t codes[10] = {0x0000F011,  // left button, slot 1
                                0x00001192,  // macro, loop mode 0, buffer 1, slot 2
                                0x00060163,  // key: C (usage 6) with left Ctrl, slot 3
                                0x00001074,  // mute: consumer mask 0x10, slot 4
                                0x00008345,  // DPI lock on step 3, slot 5
                                0x156, 0x157, 0x158, 0x159, 0x15A};
    for (size_t mode = 0; mode < 3; ++mode)
        for (size_t slot = 0; slot < 10; ++slot) {
            const uint32_t code = mode == 0 ? codes[slot] : 0x150u | static_cast<uint32_t>(slot + 1);
            for (size_t b = 0; b < 4; ++b) r[1 + 1024 + (mode * 10 + slot) * 4 + b] = static_cast<uint8_t>(code >> (8 * b));
        }
    const uint8_t identity[6] = {0x56, 0x58, 0x4D, 0x53, 0x07, 0x01};
    std::copy(std::begin(identity), std::end(identity), r.end() - 6);
    ASSERT_EQ(SetFeature(h, r.data(), 1145), 1);

    const nlohmann::json s = State(SimKind::Mouse);
    const nlohmann::json& keys = s["keyModes"][0];
    EXPECT_EQ(keys[0]["type"], "button");
    EXPECT_EQ(keys[0]["button"], "left");
    EXPECT_EQ(keys[1]["type"], "macro");
    EXPECT_EQ(keys[1]["buffer"], 1);
    EXPECT_EQ(keys[1]["loopMode"], 0);
    EXPECT_EQ(keys[2]["type"], "key");
    EXPECT_EQ(keys[2]["modifiers"], 1);
    EXPECT_EQ(keys[2]["key1"], 6);
    EXPECT_EQ(keys[3]["type"], "consumer");
    EXPECT_EQ(keys[3]["mask"], 0x10);
    EXPECT_EQ(keys[4]["type"], "dpi");
    EXPECT_EQ(keys[4]["action"], "lock");
    EXPECT_EQ(keys[4]["step"], 3);
    EXPECT_EQ(keys[9]["type"], "off");
    EXPECT_EQ(keys[9]["slot"], 10);
    EXPECT_EQ(s["keyModes"][2][0]["type"], "off");
    EXPECT_EQ(s["macros"]["1"]["loops"], 2);
    EXPECT_EQ(s["macros"]["1"]["events"],
              nlohmann::json::parse(R"([{"down":true,"key":4,"delayMs":50},{"down":false,"key":4,"delayMs":1300}])"));
}

TEST_F(SimMouseTest, RefusesMalformedReports) {
    HIDPORT_HANDLE matrix = Open(kMouse, 1145);
    HIDPORT_HANDLE general = Open(kMouse, 59);
    HIDPORT_HANDLE mode = Open(kMouse, 9);
    ASSERT_TRUE(matrix && general && mode);

    auto shortReport = Report(4, kGeneral - 1);
    EXPECT_EQ(SetFeature(general, shortReport.data(), 58), 0);
    EXPECT_EQ(HidGetLastError(), EINVAL);
    auto wrongId = Report(6, kGeneral);
    EXPECT_EQ(SetFeature(general, wrongId.data(), 59), 0);  // report 6 is the other collection's
    EXPECT_EQ(HidGetLastError(), EINVAL);
    auto tooManyLevels = Report(4, kGeneral, {{1, 0x09}});
    EXPECT_EQ(SetFeature(general, tooManyLevels.data(), 59), 0);
    EXPECT_EQ(HidGetLastError(), EPIPE);

    auto foreignMatrix = Report(6, 1144);  // the identity tail is missing
    EXPECT_EQ(SetFeature(matrix, foreignMatrix.data(), 1145), 0);
    EXPECT_EQ(HidGetLastError(), EPIPE);

    auto badMode = Report(8, 8, {{0, 0}, {1, 4}});  // key mode 0 does not exist
    EXPECT_EQ(SetFeature(mode, badMode.data(), 9), 0);
    auto badRate = Report(8, 8, {{0, 1}, {2, 5}});
    EXPECT_EQ(SetFeature(mode, badRate.data(), 9), 0);

    EXPECT_EQ(State(SimKind::Mouse)["dpi"]["enabledCount"], 6);  // nothing taken
}

TEST_F(SimMouseTest, ALongerBufferSendsTheReportsOwnLength) {
    HIDPORT_HANDLE mode = Open(kMouse, 9);
    ASSERT_NE(mode, nullptr);
    auto r = Report(8, 2047, {{0, 2}, {1, 1}, {2, 2}, {3, 4}, {4, 3}, {5, 3}, {6, 1}, {7, 0}, {8, 0xEE}});
    ASSERT_EQ(SetFeature(mode, r.data(), static_cast<uint32_t>(r.size())), 1);
    const nlohmann::json m = State(SimKind::Mouse)["modeData"];
    EXPECT_EQ(m["keyMode"], 2);
    EXPECT_EQ(m["rates"][0]["hz"], 125);
    EXPECT_EQ(m["rates"][1]["hz"], 250);
    EXPECT_EQ(m["rates"][2]["hz"], 1000);
    EXPECT_EQ(m["defaultLevel"], 3);
}

TEST_F(SimMouseTest, PressSendsTheNotificationReport) {
    HIDPORT_HANDLE notify = Open(kMouse, 5, true);
    ASSERT_NE(notify, nullptr);
    uint8_t buffer[5] = {7, 0, 0, 0, 0};
    EXPECT_EQ(ReadInputReport(notify, buffer, 5, 0), 0);  // nothing pressed yet

    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    // Key mode 1, the second of six enabled levels now active.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{7, 1, 2, 0, 0}));

    ASSERT_EQ(m_control->Press(SimKind::Mouse, "mode"), "");
    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-down"), "");
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{7, 2, 2, 0, 0}));
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{7, 2, 1, 0, 0}));

    uint8_t current[5] = {7};
    ASSERT_EQ(GetInputReport(notify, current, 5), 1);
    EXPECT_EQ(std::vector<uint8_t>(current, current + 5), (std::vector<uint8_t>{7, 2, 1, 0, 0}));
    EXPECT_NE(m_control->Press(SimKind::Mouse, "wheel"), "");
}

TEST_F(SimMouseTest, PressSkipsDisabledLevelsAndReportsTheRate) {
    ASSERT_EQ(m_control->SetModel(SimKind::Mouse, {{"variant", 8}}), "");
    HIDPORT_HANDLE general = Open(kMouse, 59);
    HIDPORT_HANDLE notify = Open(kMouse, 5, true);
    ASSERT_TRUE(general && notify);
    // Form A: rate 500 Hz (3) in byte 0; levels 1 and 2 disabled, level 3 current.
    auto r = Report(4, kGeneral, {{0, 0x30}, {1, 0x32}});
    const uint8_t dpi[16] = {0x82, 0x85, 0x07, 0x0A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    std::copy(std::begin(dpi), std::end(dpi), r.begin() + 1 + 4);
    ASSERT_EQ(SetFeature(general, r.data(), 59), 1);

    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
    uint8_t buffer[5] = {};
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{7, 3, 2, 0, 0}));  // level 4 = 2nd enabled
    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(buffer[2], 1);  // wrapped to level 3
    ASSERT_EQ(m_control->Press(SimKind::Mouse, "mode"), "");  // one key mode: the rate steps instead
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(buffer[1], 4);
    EXPECT_EQ(State(SimKind::Mouse)["rate"]["hz"], 1000);
}

// Variants differ in matrix length and where the identity sits.
TEST_F(SimMouseTest, VariantsLayOutTheirReportsDifferently) {
    ASSERT_EQ(m_control->SetModel(SimKind::Mouse, {{"variant", 3}, {"sensor", 2}}), "");
    EXPECT_EQ(Open(kMouse, 1145), nullptr);
    HIDPORT_HANDLE matrix3 = Open(kMouse, 1065);
    ASSERT_NE(matrix3, nullptr);
    auto r3 = Report(6, 1064);
    const uint8_t identity3[6] = {0x56, 0x58, 0x4D, 0x53, 0x03, 0x01};
    std::copy(std::begin(identity3), std::end(identity3), r3.end() - 6);  // over slots 9 and 10
    ASSERT_EQ(SetFeature(matrix3, r3.data(), 1065), 1);
    const nlohmann::json s3 = State(SimKind::Mouse);
    EXPECT_EQ(s3["sensor"]["id"], 0x3050);
    EXPECT_EQ(s3["keyModes"].size(), 1u);
    EXPECT_EQ(s3["keyModes"][0][9]["overlapsIdentity"], true);
    EXPECT_FALSE(s3["keyModes"][0][7].contains("overlapsIdentity"));

    ASSERT_EQ(m_control->SetModel(SimKind::Mouse, {{"variant", 9}}), "");
    HIDPORT_HANDLE general9 = Open(kMouse, 59);
    ASSERT_NE(general9, nullptr);
    auto g = Report(4, kGeneral);
    ASSERT_EQ(GetFeature(general9, g.data(), 59), 1);
    // Form C: bare codes from byte 4 (0 after the levels in use), the disabled mask in byte 52
    // (levels 7 and 8 unused), the identity's first five bytes in 53..57.
    EXPECT_EQ(g[1 + 4], 2);   // 800 DPI, the first level of a new mouse, is step 2 of sensor 0x3360
    EXPECT_EQ(g[1 + 10], 0);
    EXPECT_EQ(g[1 + 52], 0xC0);
    EXPECT_EQ(std::vector<uint8_t>(g.begin() + 1 + 53, g.end()), (std::vector<uint8_t>{0x56, 0x58, 0x4D, 0x53, 0x09}));
    HIDPORT_HANDLE matrix9 = Open(kMouse, 1145);
    auto r9 = Report(6, 1144);
    const uint8_t tail9[6] = {0x3F, 0x56, 0x58, 0x4D, 0x53, 0x09};  // the mask byte, then the identity
    std::copy(std::begin(tail9), std::end(tail9), r9.end() - 6);
    EXPECT_EQ(SetFeature(matrix9, r9.data(), 1145), 1);

    EXPECT_NE(m_control->SetModel(SimKind::Mouse, {{"variant", 4}}), "");
    EXPECT_NE(m_control->SetModel(SimKind::Mouse, {{"variant", 8}, {"sensor", 10}}), "");
}

}  // namespace
}  // namespace pexon::sim::test
