// The transport against the virtual devices: finding each family by its collections and
// product string, the retry rule of feature exchanges, and closing handles under load.
#include <atomic>
#include <thread>

#include "device/Drv816.h"
#include "device/Drv8832.h"
#include "device/DrvPad.h"
#include "tests/device/DeviceTestSupport.h"

namespace pexon::test {
namespace {

using sim::SimKind;

class TransportTest : public DeviceTest {};

TEST_F(TransportTest, EachFamilyIsFoundByItsCollections) {
    CDrv8832 mouse;
    CDrv816 keyboard;
    CDrvPad pad;
    ASSERT_EQ(keyboard.Init(kNoWindow), 1);
    mouse.Init(kNoWindow);
    pad.Init(kNoWindow);

    EXPECT_EQ(keyboard.FindDev(), 1);
    EXPECT_NE(keyboard.GetDeviceHandle(), nullptr);
    EXPECT_NE(keyboard.GetCmdHandle(), nullptr);
    EXPECT_EQ(keyboard.GetHandle(), keyboard.GetDeviceHandle());
    EXPECT_TRUE(Logged("FindDev: looking for VID_1209&PID_0002"));
    EXPECT_TRUE(Logged("Usb String=Vexa Gaming Keyboard, Our Str=Vexa Gaming Keyboard"));

    EXPECT_EQ(mouse.FindDev(), 1);
    EXPECT_NE(mouse.GetMatrixHandle(), nullptr);
    EXPECT_NE(mouse.GetGeneralHandle(), nullptr);
    EXPECT_NE(mouse.GetNotifyHandle(), nullptr);
    EXPECT_NE(mouse.GetModeHandle(), nullptr);
    EXPECT_TRUE(Logged("CDrv8832  FindDev: looking for VID_1209&PID_0001"));

    EXPECT_EQ(pad.FindDev(), 1);
    EXPECT_NE(pad.GetHandle(), nullptr);
    EXPECT_TRUE(Logged("CDrvPad  FindDev: looking for VID_1209&PID_0003"));

    // Every handle opened is a different collection.
    EXPECT_NE(mouse.GetMatrixHandle(), mouse.GetGeneralHandle());
    EXPECT_NE(keyboard.GetDeviceHandle(), keyboard.GetCmdHandle());
}

TEST_F(TransportTest, MouseMatrixFilterFollowsTheFirmware) {
    // Firmware 3 has a shorter key matrix; the default virtual mouse has the long one.
    gVar.MsFw = 3;
    CDrv8832 mouse;
    mouse.Init(kNoWindow);
    EXPECT_EQ(mouse.FindDev(), 0);
    EXPECT_EQ(mouse.GetGeneralHandle(), nullptr);  // closed again
    EXPECT_TRUE(Logged("CDrv8832::ClearHandle"));
}

TEST_F(TransportTest, UnpluggedDeviceIsNotFound) {
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    CDrvPad pad;
    pad.Init(kNoWindow);
    EXPECT_EQ(pad.FindDev(), 0);
    EXPECT_TRUE(Logged("m_hGeneral=0x0"));
}

struct ProductCase {
    int matchStr;
    const char16_t* usbString;
    int found;
};

TEST_F(TransportTest, ProductStringDecidesWhenAsked) {
    const ProductCase cases[] = {
        {1, u"Vexa Gaming Keyboard", 1},
        {1, u"vEXA gAMING kEYBOARD", 1},  // case of A..Z does not matter
        {1, u"Vexa Gaming Keyboard 2", 0},
        {1, u"Vexa Gaming Mouse", 0},
        {1, u"", 1},  // nothing configured: any device with the ids
        {0, u"Something Else", 1},
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.usbString));
        gVar.MatchStr = c.matchStr;
        gVar.kb.USBString = c.usbString;
        CDrv816 keyboard;
        keyboard.Init(kNoWindow);
        ClearRecords();
        EXPECT_EQ(keyboard.FindDev(), c.found);
        EXPECT_EQ(keyboard.GetHandle() != nullptr, c.found == 1);
        EXPECT_EQ(LoggedStartingWith("Usb String="), c.matchStr == 1 && *c.usbString != u'\0');
    }
}

TEST_F(TransportTest, ProductStringIgnoresCaseOfAsciiLettersOnly) {
    gVar.MatchStr = 1;
    gVar.ms.USBString = u"VEXA GAMİNG MOUSE";  // dotted capital I is not an ASCII letter
    CDrv8832 mouse;
    mouse.Init(kNoWindow);
    EXPECT_EQ(mouse.FindDev(), 0);
    gVar.ms.USBString = u"VEXA GAMING MOUSE";
    EXPECT_EQ(mouse.FindDev(), 1);
}

class ExchangeTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        pad.Init(kNoWindow);
        ASSERT_EQ(pad.FindDev(), 1);
        ClearRecords();
    }
    CDrvPad pad;
};

TEST_F(ExchangeTest, TwoFailuresThenSuccessDeliversTheDataSilently) {
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 2), "");
    uint8_t general[kPadGeneralLength] = {};
    EXPECT_EQ(GetCommand(general, sizeof general, &pad, pad.GetHandle(), kPadReportId), 1);
    EXPECT_EQ(general[0], 0x56);  // "VP", the pad's identity
    EXPECT_EQ(general[1], 0x50);
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{200, 200}));
    EXPECT_FALSE(LoggedStartingWith("GetCommand err="));
}

TEST_F(ExchangeTest, ThreeFailuresLogAndLeaveTheOutputAlone) {
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 3), "");
    uint8_t general[kPadGeneralLength];
    std::fill(std::begin(general), std::end(general), uint8_t{0xAA});
    EXPECT_EQ(GetCommand(general, sizeof general, &pad, pad.GetHandle(), kPadReportId), 0);
    EXPECT_TRUE(std::all_of(std::begin(general), std::end(general), [](uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{200, 200, 200}));  // also after the last try
    EXPECT_TRUE(LoggedStartingWith("GetCommand err="));

    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 3), "");
    const uint8_t payload[kPadGeneralLength] = {0x56, 0x50, 1};
    EXPECT_EQ(SendCommand(payload, sizeof payload, &pad, pad.GetHandle(), kPadReportId), 0);
    EXPECT_TRUE(LoggedStartingWith("SendCommand err="));
}

TEST_F(ExchangeTest, PayloadLimitIsTwoThousandFortySevenBytes) {
    const std::filesystem::path trace = m_folder / "trace.txt";
    ::setenv("PEXON_HID_TRACE", trace.c_str(), 1);
    std::vector<uint8_t> payload(kMaxReportPayload + 1, 0);
    payload[0] = 0x56;
    payload[1] = 0x50;
    payload[2] = 3;
    // Too long: refused before the library sees it, no retry, no log line.
    EXPECT_EQ(SendCommand(payload.data(), payload.size(), &pad, pad.GetHandle(), kPadReportId), 0);
    EXPECT_FALSE(std::filesystem::exists(trace));
    EXPECT_TRUE(Sleeps().empty());
    EXPECT_TRUE(Log().empty());
    // The longest allowed goes out; the pad takes its own 26 bytes of it.
    EXPECT_EQ(SendCommand(payload.data(), kMaxReportPayload, &pad, pad.GetHandle(), kPadReportId), 1);
    EXPECT_EQ(State(SimKind::Pad)["effect"], 3);
    // A null buffer fails at once.
    EXPECT_EQ(SendCommand(nullptr, 4, &pad, pad.GetHandle(), kPadReportId), 0);
    EXPECT_EQ(GetCommand(nullptr, 4, &pad, pad.GetHandle(), kPadReportId), 0);
    EXPECT_EQ(Sleeps().size(), 0u);
}

TEST_F(ExchangeTest, ClearHandleWaitsForTheExchangeInFlight) {
    // Every exchange takes 300 ms; the window thread closes the handles in the middle of one.
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 300), "");
    std::atomic<int> result{-1};
    std::atomic<bool> started{false};
    std::thread worker([&] {
        uint8_t general[kPadGeneralLength] = {};
        started = true;
        result = GetCommand(general, sizeof general, &pad, pad.GetHandle(), kPadReportId);
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pad.ClearHandle();
    worker.join();
    EXPECT_EQ(pad.GetHandle(), nullptr);
    // The read in flight was not cut off by the close: it completed and delivered.
    EXPECT_EQ(result.load(), 1);
}

TEST_F(TransportTest, SetModeReadsFillsAndWritesTheModeReport) {
    const std::filesystem::path trace = m_folder / "trace.txt";
    CDrv8832 mouse;
    mouse.Init(kNoWindow);
    // No filler from a model yet: nothing is exchanged.
    ASSERT_EQ(mouse.FindDev(), 1);
    ::setenv("PEXON_HID_TRACE", trace.c_str(), 1);
    const uint32_t rates[3] = {1, 2, 3};
    EXPECT_EQ(mouse.SetMode(0, rates, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(trace));

    std::vector<uint8_t> seen;
    mouse.SetModeFiller([&](uint8_t (&mode)[kMouseModeLength], int modeIndex, const uint32_t* r, int reset) {
        seen.assign(mode, mode + kMouseModeLength);
        EXPECT_EQ(modeIndex, 2);
        EXPECT_EQ(r, rates);
        EXPECT_EQ(reset, 1);
    });
    ClearRecords();
    EXPECT_EQ(mouse.SetMode(2, rates, 1), 1);
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{20}));
    // What was read goes back as the filler left it.
    std::string hex;
    for (uint8_t b : seen) hex += FormatUtf8("%02x", b);
    const std::string lines = ReadText(trace);
    EXPECT_NE(lines.find("1209:0001 GET 08 " + hex + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("1209:0001 SET 08 " + hex + "\n"), std::string::npos) << lines;
    EXPECT_LT(lines.find(" GET 08 "), lines.find(" SET 08 "));

    // Without its mode collection the mouse skips mode writes.
    mouse.ClearHandle();
    EXPECT_EQ(mouse.SetMode(2, rates, 1), 0);
}

}  // namespace
}  // namespace pexon::test
