// Device arrival and removal, the mouse's notifications through the service thread, and what
// a notification shows.
#include <thread>

#include "app/TextTable.h"
#include "device/DeviceEvents.h"
#include "device/DeviceFilters.h"
#include "device/Drv816.h"
#include "device/Drv8832.h"
#include "device/DrvPad.h"
#include "tests/device/DeviceTestSupport.h"

namespace pexon::test {
namespace {

using sim::SimKind;
using namespace std::chrono_literals;

class DeviceEventsTest : public DeviceTest {};

TEST_F(DeviceEventsTest, DeviceNamesMatchTheFirstFamily) {
    const std::pair<const char16_t*, DeviceFamily> cases[] = {
        {u"\\\\?\\USB#VID_1209&PID_0001#0001#{a5dcbf10}", DeviceFamily::Mouse},
        {u"\\\\?\\USB#VID_1209&PID_0002#0002", DeviceFamily::Keyboard},
        {u"\\\\?\\usb#vid_1209&pid_0003#x", DeviceFamily::Pad},
        {u"USB#VID_1209&PID_0002 USB#VID_1209&PID_0001", DeviceFamily::Mouse},
        {u"USB#VID_1209&PID_0004", DeviceFamily::None},
        {u"", DeviceFamily::None},
    };
    for (const auto& [name, family] : cases) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        EXPECT_EQ(MatchDeviceFamily(name), family);
    }
}

TEST_F(DeviceEventsTest, ArrivalTriesRunFromATimerWithoutSleeping) {
    CDrvPad pad;
    pad.Init(kNoWindow);
    const DeviceDrivers drivers{nullptr, nullptr, &pad};

    // The event itself only says that tries are due: the first comes with the first tick.
    DeviceChange change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_1209&PID_0003", drivers);
    EXPECT_EQ(change.family, DeviceFamily::Pad);
    EXPECT_TRUE(change.arrival);
    EXPECT_TRUE(change.retryDue);
    EXPECT_FALSE(change.found);
    EXPECT_EQ(change.tries, 0);
    EXPECT_EQ(pad.GetHandle(), nullptr);
    EXPECT_TRUE(Logged("Device PAD IN"));

    RetryArrival(change, drivers);  // tick 1
    EXPECT_TRUE(change.found);
    EXPECT_FALSE(change.retryDue);
    EXPECT_EQ(change.tries, 1);
    EXPECT_NE(pad.GetHandle(), nullptr);
    RetryArrival(change, drivers);  // a stray tick after the timer was to stop: nothing
    EXPECT_EQ(change.tries, 1);
    EXPECT_TRUE(Sleeps().empty());
}

TEST_F(DeviceEventsTest, AnArrivalGivesUpAfterThreeTriesAndCanSucceedOnALaterOne) {
    CDrvPad pad;
    pad.Init(kNoWindow);
    const DeviceDrivers drivers{nullptr, nullptr, &pad};
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");

    DeviceChange change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_1209&PID_0003", drivers);
    for (int tick = 1; tick <= 3; ++tick) {
        ASSERT_TRUE(change.retryDue) << tick;
        RetryArrival(change, drivers);
        EXPECT_EQ(change.tries, tick);
        EXPECT_FALSE(change.found);
    }
    EXPECT_FALSE(change.retryDue) << "three tries, then the window stops its timer";
    EXPECT_EQ(pad.GetHandle(), nullptr);
    EXPECT_TRUE(Boxes().empty());

    // The collections open only by the second tick.
    change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_1209&PID_0003", drivers);
    RetryArrival(change, drivers);
    EXPECT_TRUE(change.retryDue);
    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");
    RetryArrival(change, drivers);
    EXPECT_TRUE(change.found);
    EXPECT_FALSE(change.retryDue);
    EXPECT_EQ(change.tries, 2);
    EXPECT_TRUE(Sleeps().empty());

    // The command-line tool runs the same tries on its own thread, pausing between them.
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_1209&PID_0003", drivers);
    RunArrivalTries(change, drivers);
    EXPECT_EQ(change.tries, 3);
    EXPECT_FALSE(change.found);
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{100, 100, 100}));
}

TEST_F(DeviceEventsTest, OtherDevicesEventsAndFamiliesWithoutADriverNeedNoTries) {
    CDrvPad pad;
    pad.Init(kNoWindow);
    const DeviceDrivers drivers{nullptr, nullptr, &pad};
    DeviceChange change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_046D&PID_C077", drivers);
    EXPECT_EQ(change.family, DeviceFamily::None);
    EXPECT_FALSE(change.retryDue);
    change = OnDeviceChange(0x0007, u"USB#VID_1209&PID_0003", drivers);
    EXPECT_EQ(change.family, DeviceFamily::None);
    EXPECT_FALSE(change.retryDue);
    // The keyboard is not configured here: its arrival is logged, nothing is tried.
    change = OnDeviceChange(DBT_DEVICEARRIVAL, u"USB#VID_1209&PID_0002", drivers);
    EXPECT_EQ(change.family, DeviceFamily::Keyboard);
    EXPECT_FALSE(change.retryDue);
    RetryArrival(change, drivers);
    EXPECT_EQ(change.tries, 0);
    // A removal never asks for tries.
    change = OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"USB#VID_1209&PID_0003", drivers);
    EXPECT_FALSE(change.retryDue);
    EXPECT_TRUE(Sleeps().empty());
}

TEST_F(DeviceEventsTest, RemovalClosesAndOnlyTheKeyboardEndsTheProgram) {
    CDrv8832 mouse;
    CDrv816 keyboard;
    CDrvPad pad;
    for (CHidDrv* d : std::initializer_list<CHidDrv*>{&mouse, &keyboard, &pad}) {
        d->Init(kNoWindow);
        ASSERT_EQ(d->FindDev(), 1);
    }
    const DeviceDrivers drivers{&mouse, &keyboard, &pad};

    DeviceChange change = OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"USB#VID_1209&PID_0001", drivers);
    EXPECT_EQ(change.family, DeviceFamily::Mouse);
    EXPECT_FALSE(change.exitProgram);
    EXPECT_EQ(mouse.GetHandle(), nullptr);
    EXPECT_EQ(mouse.GetNotifyHandle(), nullptr);
    EXPECT_TRUE(Logged("Device MS OUT"));

    change = OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"USB#VID_1209&PID_0003", drivers);
    EXPECT_FALSE(change.exitProgram);
    EXPECT_EQ(pad.GetHandle(), nullptr);

    EXPECT_NE(keyboard.GetHandle(), nullptr);
    change = OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"USB#VID_1209&PID_0002", drivers);
    EXPECT_TRUE(change.exitProgram);
    EXPECT_EQ(keyboard.GetHandle(), nullptr);
    EXPECT_EQ(keyboard.GetCmdHandle(), nullptr);
    EXPECT_TRUE(Logged("Device KB OUT"));
    EXPECT_TRUE(Logged("CDrv816::ClearHandle"));
}

TEST_F(DeviceEventsTest, ServiceThreadPostsNotificationsAndStops) {
    gVar.ms.Pop = 1;
    CDrv8832 mouse;
    mouse.Init(RecordingWindows::kMain);
    ASSERT_TRUE(mouse.ServiceRunning());
    ASSERT_EQ(mouse.FindDev(), 1);
    ASSERT_NE(mouse.GetNotifyHandle(), nullptr);
    // The thread reads only reports that arrive after its handle is open; give the read a
    // moment to start, then press until one arrives.
    std::vector<PostedMessage> posts;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (posts.empty() && std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
        std::this_thread::sleep_for(100ms);
        posts = m_windows.Posts();
    }
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0].hWnd, RecordingWindows::kMain.value);
    EXPECT_EQ(posts[0].msg, WM_DEVICE_BEHAVIOR);
    const uintptr_t w = posts[0].wParam;
    EXPECT_TRUE(Logged(FormatUtf8("Buffer= %x %x %x %x, NumberOfBytesRead=5", unsigned(w & 0xFF),
                                  unsigned((w >> 8) & 0xFF), unsigned((w >> 16) & 0xFF), unsigned((w >> 24) & 0xFF))));
    EXPECT_NE((w >> 8) & 0x0F, 0u);  // a DPI level number

    // Removal while the thread waits on the handle, then stop: it is joined, not left.
    mouse.ClearHandle();
    EXPECT_EQ(mouse.Uninit(), 1);
    EXPECT_FALSE(mouse.ServiceRunning());
    EXPECT_TRUE(Logged("ServiceThread Start"));
    EXPECT_TRUE(LoggedStartingWith("Thread exit!"));
}

// Some mice have no notification collection: such a mouse is still found and configured; its
// buttons tell the program nothing, and the service thread idles until it is stopped.
TEST_F(DeviceEventsTest, AMouseWithoutANotificationCollectionIsFoundAndStaysQuiet) {
    ASSERT_EQ(m_control->SetModel(SimKind::Mouse, {{"notifyCollection", false}}), "");
    gVar.ms.Pop = 1;
    CDrv8832 mouse;
    mouse.Init(RecordingWindows::kMain);
    ASSERT_TRUE(mouse.ServiceRunning());
    ASSERT_EQ(mouse.FindDev(), 1);
    EXPECT_EQ(mouse.GetNotifyHandle(), nullptr);
    EXPECT_NE(mouse.GetModeHandle(), nullptr);
    EXPECT_TRUE(LoggedStartingWith(FormatUtf8("m_hMatrix=0x%x, m_hGeneral=0x%x, m_hNotify=0x0,",
                                              HandleLogValue(mouse.GetMatrixHandle()),
                                              HandleLogValue(mouse.GetGeneralHandle()))));

    ASSERT_EQ(m_control->Press(SimKind::Mouse, "dpi-up"), "");
    std::this_thread::sleep_for(200ms);  // ten passes of the service thread
    EXPECT_TRUE(m_windows.Posts().empty());

    EXPECT_EQ(mouse.Uninit(), 1);
    EXPECT_FALSE(mouse.ServiceRunning());
}

TEST_F(DeviceEventsTest, NoServiceThreadWithoutPop) {
    gVar.ms.Pop = 0;
    CDrv8832 mouse;
    EXPECT_EQ(mouse.Init(RecordingWindows::kMain), 1);
    EXPECT_FALSE(mouse.ServiceRunning());
    EXPECT_EQ(mouse.Uninit(), 1);
}

class DeviceBehaviorTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        auto driver = std::make_unique<CDrv8832>();
        driver->Init(kNoWindow);
        ASSERT_EQ(driver->FindDev(), 1);
        mouse = std::make_unique<CHidDev>(7, std::move(driver));
        sensor.sensorId = 0x3360;
        sensor.levelCount = 6;
        sensor.modeCount = 3;
        for (int i = 0; i < 10; ++i) {
            profile.ms.dpi[i].x = 400 * (i + 1);
            profile.ms.dpi[i].y = 400 * (i + 1) + 50;
        }
        profile.ms.dpi[1].disabled = 1;
        profile.ms.dpi[2].disabled = 1;
    }
    // The mouse driver's service thread reads the virtual mouse (taking its lock file in the
    // device folder): it stops before the folder goes, or it can put a file back meanwhile.
    void TearDown() override {
        mouse.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<CHidDev> mouse;
    SensorCfg sensor;
    Profile profile{};
};

uintptr_t Bytes(uint8_t b0, uint8_t b1) { return b0 | (uintptr_t{b1} << 8); }

TEST_F(DeviceBehaviorTest, LevelAndTexts) {
    gVar.ms.PopByte1 = 2;
    // Levels 2 and 3 are off: the third enabled level is index 4.
    DeviceBehavior b = OnDeviceBehavior(Bytes(4, 0x03), &profile, &sensor, mouse.get());
    EXPECT_TRUE(b.show);
    EXPECT_EQ(b.levelIndex, 4);
    EXPECT_EQ(b.title, u"DPI-5");
    EXPECT_EQ(b.text1, u"X 2000");
    EXPECT_EQ(b.text2, u"Y 2050");
    EXPECT_EQ(b.text3, u"1000 Hz");
    EXPECT_FALSE(b.switchKeyMode);
    EXPECT_TRUE(Logged("OnDeviceBehavior  Buffer= 4 3 0 0, nPopByte1=2"));

    // Unknown rate code; the high bits of b1 are not the level.
    b = OnDeviceBehavior(Bytes(5, 0xF1), &profile, &sensor, mouse.get());
    EXPECT_EQ(b.levelIndex, 0);
    EXPECT_EQ(b.text3, u"");

    // A sensor with one value.
    sensor.sensorId = 0x3389;
    b = OnDeviceBehavior(Bytes(1, 0x02), &profile, &sensor, mouse.get());
    EXPECT_EQ(b.levelIndex, 3);
    EXPECT_EQ(b.text1, u"1600");
    EXPECT_EQ(b.text2, u"");
    EXPECT_EQ(b.text3, u"125 Hz");
}

TEST_F(DeviceBehaviorTest, KeyModeSwitch) {
    gVar.ms.PopByte1 = 1;
    profile.ms.curKeyMode = 0;
    DeviceBehavior b = OnDeviceBehavior(Bytes(2, 0x01), &profile, &sensor, mouse.get());
    EXPECT_EQ(b.keyMode, 1);
    EXPECT_TRUE(b.switchKeyMode);
    EXPECT_EQ(b.text3, KeyModeCaption(2));

    b = OnDeviceBehavior(Bytes(1, 0x01), &profile, &sensor, mouse.get());  // already mode 1
    EXPECT_EQ(b.keyMode, 0);
    EXPECT_FALSE(b.switchKeyMode);

    sensor.modeCount = 1;
    b = OnDeviceBehavior(Bytes(3, 0x01), &profile, &sensor, mouse.get());
    EXPECT_EQ(b.keyMode, 2);
    EXPECT_FALSE(b.switchKeyMode);

    b = OnDeviceBehavior(Bytes(4, 0x01), &profile, &sensor, mouse.get());  // not a key mode
    EXPECT_EQ(b.keyMode, -1);
    EXPECT_EQ(b.text3, u"");
}

TEST(KeyModeCaptionTest, TheNumberFollowsTheTextAsItIs) {
    // The text decides about the blank: "Mode " + 1, never "Mode  1".
    const std::pair<const char*, const char16_t*> cases[] = {
        {"<tc_ms7>Mode </tc_ms7>", u"Mode 3"},
        {"<tc_ms7>M</tc_ms7>", u"M3"},
        {"", u"3"},
    };
    for (const auto& [xml, caption] : cases) {
        SCOPED_TRACE(xml);
        ASSERT_EQ(Texts().LoadFromBytes(std::string("<r><config>") + xml + "</config></r>").status,
                  TextLoadStatus::Loaded);
        EXPECT_EQ(KeyModeCaption(3), caption);
    }
    Texts().Clear();
}

TEST_F(DeviceBehaviorTest, NothingToShow) {
    gVar.ms.PopByte1 = 2;
    struct Case {
        const char* name;
        uintptr_t bytes;
    };
    // No level byte; level 0; a fifth enabled level among the first six does not exist.
    for (const Case& c : {Case{"b1 zero", Bytes(1, 0)}, Case{"level 0", Bytes(1, 0x10)}, Case{"past end", Bytes(1, 0x05)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(OnDeviceBehavior(c.bytes, &profile, &sensor, mouse.get()).show);
    }
    // A damaged level count never reads past the profile's levels.
    sensor.levelCount = 1000;
    EXPECT_EQ(OnDeviceBehavior(Bytes(1, 0x08), &profile, &sensor, mouse.get()).levelIndex, 9);
    EXPECT_FALSE(OnDeviceBehavior(Bytes(1, 0x09), &profile, &sensor, mouse.get()).show);

    EXPECT_FALSE(OnDeviceBehavior(Bytes(1, 1), nullptr, &sensor, mouse.get()).show);
    EXPECT_TRUE(LoggedStartingWith("pFile=0x0, pSensorCfg=0x"));
    mouse->GetDrv()->ClearHandle();
    EXPECT_FALSE(OnDeviceBehavior(Bytes(1, 1), &profile, &sensor, mouse.get()).show);
    EXPECT_TRUE(Logged("589"));
}

}  // namespace
}  // namespace pexon::test
