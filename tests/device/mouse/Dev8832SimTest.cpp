// CDev8832 against the virtual mouse: finding it, applying a profile, and the device state the
// mouse decodes from what it received.
#include <thread>

#include "MouseTestSupport.h"
#include "catalogue/Sensors.h"
#include "device/ApplyWorker.h"
#include "device/Dev8832.h"
#include "platform/WindowMessageIds.h"
#include "profiles/ProfileDefaults.h"
#include "tests/device/DeviceTestSupport.h"

namespace pexon::test {
namespace {

using sim::SimKind;

constexpr HWND kProgress = RecordingWindows::kProgress;

class Dev8832SimTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Clearing this also keeps the apply from sending notifications that no window would take.
        gVar.ms.Pop = 0;  // no service thread: these tests read the state, not notifications
        // Marks the recording progress window open; `ProgressPosts` reads the apply's posts to it.
        m_windows.progressOpen = true;
        // Installs the recording desktop settings and keeps the previous ones; `TearDown` puts
        // them back after the device is destroyed.
        m_previousSettings = SetSystemMouseSettings(&m_desktop);
    }
    void TearDown() override {
        m_dev.reset();
        SetSystemMouseSettings(m_previousSettings);
        DeviceTest::TearDown();
    }

    // A mouse of firmware `msFw` with the identity and catalogue that go with it.
    void UseMouse(int msFw, int sensorNumber = 6) {
        // `SetModel` returns an empty string on success. Sensor number 6 is the default mouse; the
        // tests use 11 for a 0x3325 mouse.
        ASSERT_EQ(m_control->SetModel(SimKind::Mouse, {{"variant", msFw}, {"sensor", sensorNumber}}), "");
        gVar.MsFw = msFw;
        // `PSD` holds the identity `FindDev` expects. Byte 4 carries the firmware number, which is
        // why the "Pd Error" box later shows ...0701 for firmware 7.
        gVar.ms.PSD[4] = uint8_t(msFw);
        m_dev = std::make_unique<CDev8832>(msFw, std::make_unique<CDrv8832>());
        // `Init` returns 1 on success; no window is passed.
        ASSERT_EQ(m_dev->GetDrv()->Init(kNoWindow), 1);
    }

    // Builds a profile with the magic number and a nonzero id.
    // `WithoutAConnectedMouseNothingIsTried` shows that an id of 0 stops the apply before any
    // progress post.
    std::unique_ptr<ApplySnapshot> Snapshot() {
        auto snapshot = std::make_unique<ApplySnapshot>();
        snapshot->profile.dwMagicNumber = kProfileMagic;
        snapshot->profile.profileId = 0x123456;
        m_dev->LoadDefaults(snapshot->profile);
        // As MakeApplySnapshot takes it: the sensor section current now.
        if (gVar.pSensorCfg) snapshot->sensor = *gVar.pSensorCfg;
        return snapshot;
    }

    nlohmann::json State() { return DeviceTest::State(SimKind::Mouse); }

    // The progress steps the apply posted to the progress window, in order.
    std::vector<int> ProgressPosts() {
        std::vector<int> steps;
        for (const PostedMessage& p : m_windows.Posts()) {
            // Keeps only `WM_APPLY_PROGRESS` posts to the progress window; the step is the
            // `wParam`.
            if (p.hWnd == kProgress.value && p.msg == WM_APPLY_PROGRESS) steps.push_back(int(p.wParam));
        }
        return steps;
    }

    std::unique_ptr<CDev8832> m_dev;
    RecordingSystemMouseSettings m_desktop;

private:
    SystemMouseSettings* m_previousSettings = nullptr;
};

TEST_F(Dev8832SimTest, FullApplyLeavesTheMouseInTheProfilesState) {
    UseMouse(7);
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);

    auto snapshot = Snapshot();
    ProfileMouse& ms = snapshot->profile.ms;
    // Colours are Windows `COLORREF` values (0x00BBGGRR), so 0x0000FF reads back as "red" and
    // 0xFF0000 as "blue".
    ms.dpi[0] = {800, 800, 0x0000FF, 0};
    ms.dpi[1] = {1600, 1600, 0x00FF00, 1};
    ms.dpi[2] = {3200, 3200, 0xFF0000, 0};
    ms.curKeyMode = 1;
    // Rates are written as hex whose digits read as the decimal rate: 0x125 comes back as 125 Hz.
    ms.rate[0] = 0x125, ms.rate[1] = 0x250, ms.rate[2] = 0x1000;
    ms.curLedMode = 2;
    ms.ledModes[2].speed = 3;
    ms.ledModes[2].colourMask = 0x03;
    ms.ledModes[2].colour[0] = MakeRgb(0x12, 0x34, 0x56);
    ms.ledModes[2].colour[1] = MakeRgb(0xAB, 0xCD, 0xEF);
    ms.keys[0][0] = Function(kKindMouseButton, kMouseRightClick);
    ms.keys[1][4] = MacroKey(0x777);
    ms.keys[2][1] = MacroKey(0x777);
    // Macro 0x777 is used by two keys, yet the device state holds one macro, as buffer 1, which
    // both keys point to.
    snapshot->macros.Add(MakeMacro(0x777, 2, {{'A', 1, 30}, {'A', 0, 2000}}, 4));

    // Flags 0x800F ask for the full apply with progress to `kProgress`; a return of 1 is success.
    ASSERT_EQ(m_dev->ApplySetting(*snapshot, kProgress, WM_APPLY_PROGRESS, 0x800F), 1);

    const nlohmann::json s = State();
    const nlohmann::json& levels = s["dpi"]["levels"];
    EXPECT_EQ(levels[0]["x"], 800);
    EXPECT_EQ(levels[0]["colour"], "red");
    EXPECT_EQ(levels[1]["disabled"], true);
    EXPECT_EQ(levels[2]["x"], 3200);
    EXPECT_EQ(levels[2]["colour"], "blue");
    // Profile LED mode 2 goes out as effect 3. The parameter 3 comes from `speed`, and the colour
    // flag 2 is the number of colours in mask 0x03.
    EXPECT_EQ(s["lighting"]["effect"], 3);
    EXPECT_EQ(s["lighting"]["parameter"], 3);
    EXPECT_EQ(s["lighting"]["colourFlag"], 2);
    EXPECT_EQ(s["lighting"]["colours"][0], "123456");
    EXPECT_EQ(s["lighting"]["colours"][1], "abcdef");
    // `curKeyMode` 1 arrives as key mode 2.
    EXPECT_EQ(s["modeData"]["keyMode"], 2);
    EXPECT_EQ(s["modeData"]["rates"][0]["hz"], 125);
    EXPECT_EQ(s["modeData"]["rates"][1]["hz"], 250);
    EXPECT_EQ(s["modeData"]["rates"][2]["hz"], 1000);

    const nlohmann::json& keys = s["keyModes"];
    EXPECT_EQ(keys[0][0]["type"], "button");
    EXPECT_EQ(keys[0][0]["button"], "right");
    EXPECT_EQ(keys[1][4]["type"], "macro");
    EXPECT_EQ(keys[1][4]["buffer"], 1);
    EXPECT_EQ(keys[1][4]["loopMode"], 2);
    EXPECT_EQ(keys[2][1]["buffer"], 1);
    const nlohmann::json& macro = s["macros"]["1"];
    EXPECT_EQ(macro["loops"], 4);
    ASSERT_EQ(macro["events"].size(), 2u);
    EXPECT_EQ(macro["events"][0]["delayMs"], 30);
    EXPECT_EQ(macro["events"][1]["delayMs"], 2000);
    EXPECT_EQ(macro["events"][1]["down"], false);

    // The apply's progress steps in order, including the step back to 40; the test pins this exact
    // sequence.
    EXPECT_EQ(ProgressPosts(), (std::vector<int>{20, 40, 60, 40, 80, 100}));
    // Pauses in ms the apply took between writes: four of 20 ms, then 500 ms.
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{20, 20, 20, 20, 500}));
    // Buffer numbers given to macros during the apply are cleared again afterwards.
    EXPECT_EQ(snapshot->macros.FindById(0x777)->dwBufferId, 0u);  // numbers live for one apply
    EXPECT_TRUE(Logged("Apply_M_AJ_8832_3"));
    EXPECT_FALSE(m_desktop.Calls().empty());
    EXPECT_TRUE(Boxes().empty());
}

// Runs the same profile through four firmware variants. Each has a different report layout, but
// the mouse must decode the same levels, effect and key.
TEST_F(Dev8832SimTest, EveryFirmwareVariantTakesItsOwnReports) {
    for (int msFw : {3, 8, 5, 9}) {
        SCOPED_TRACE(msFw);
        UseMouse(msFw);
        ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
        auto snapshot = Snapshot();
        ProfileMouse& ms = snapshot->profile.ms;
        ms.dpi[0] = {1000, 1000, 0x00FF00, 0};
        ms.dpi[1] = {5000, 5000, 0x0000FF, 1};
        // LED mode 11 is sent as effect 0, which is also what `EffectFlagsAndParametersByMode`
        // expects.
        ms.curLedMode = 11;
        ms.keys[0][2] = Function(kKindSpecial, kSpecialDpiCycle);
        // With no window and no progress flag, no progress is posted for any variant; the check
        // after the loop covers all four.
        ASSERT_EQ(m_dev->ApplySetting(*snapshot, kNoWindow, WM_APPLY_PROGRESS, APPLY_GENERAL | APPLY_KEYS), 1);

        const nlohmann::json s = State();
        EXPECT_EQ(s["dpi"]["levels"][0]["x"], 1000);
        EXPECT_EQ(s["dpi"]["levels"][1]["disabled"], true);
        EXPECT_EQ(s["lighting"]["effect"], 0);
        EXPECT_EQ(s["keyModes"][0][2]["type"], "dpi");
        EXPECT_EQ(s["keyModes"][0][2]["action"], "cycle");
        if (msFw == 9) {
            // Firmware 9 sends disabled levels as a bit mask: level 2, index 1, is bit 1.
            EXPECT_EQ(s["disabledMask"], 0x02);
        }
    }
    EXPECT_TRUE(ProgressPosts().empty());
}

TEST_F(Dev8832SimTest, ASensorTheCatalogueIsNotSetForStopsTheApplyBeforeAnyWrite) {
    UseMouse(7);
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
    const std::string before = State().dump();
    // The catalogue's current sensor now differs from the mouse's 0x3360. The apply must stop with
    // an error box, leave the mouse state byte for byte as before, and not touch the desktop
    // settings.
    set_cur_sensor(0x3325);
    auto snapshot = Snapshot();
    EXPECT_EQ(m_dev->ApplySetting(*snapshot, kNoWindow, WM_APPLY_PROGRESS, 0x000F), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: Sensor unmatch: dev=0x3360, cfg=0x3325"}));
    EXPECT_EQ(State().dump(), before);
    EXPECT_TRUE(m_desktop.Calls().empty());
}

// The snapshot built when the apply is requested carries the 0x3360 sensor section. Switching the
// global sensor while the worker runs must not change what is written; 12000 DPI passing proves
// the old section was used.
TEST_F(Dev8832SimTest, ASensorSwitchedOnTheWindowSideWhileTheApplyRunsDoesNotReachIt) {
    using namespace std::chrono_literals;
    UseMouse(7);
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
    ASSERT_NE(gVar.pSensorCfg, nullptr);
    ASSERT_EQ(gVar.pSensorCfg->sensorId, 0x3360u);

    Profile profile{};
    profile.dwMagicNumber = kProfileMagic;
    profile.profileId = 0x123456;
    m_dev->LoadDefaults(profile);
    for (DpiLevel& level : profile.ms.dpi) level.disabled = 1;
    profile.ms.dpi[0] = {800, 800, 0x0000FF, 0};
    // 12000 DPI is a step of the 0x3360 only (the 0x3325 ends at 10000).
    profile.ms.dpi[1] = {12000, 12000, 0x00FF00, 0};
    profile.ms.keys[0][2] = Function(kKindSpecial, kSpecialDpiCycle);
    const MacroList macros;

    ApplyJob job;
    // A 100 ms delay per simulated report keeps the apply running long enough for the sensor
    // switch below to land mid-apply.
    ASSERT_EQ(m_control->SetDelay(SimKind::Mouse, 100), "");
    StartApplyWorker(job, m_dev.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL | APPLY_KEYS, MakeApplySnapshot(&profile, {&profile}, macros)));
    // Waits up to 10 s until the worker has picked the job up, or already finished it, before
    // switching.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!job.Busy() && job.Completed() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    // The window thread meanwhile: the other sensor becomes the current one, as a FindDev of a
    // mouse with that sensor makes it.
    set_cur_sensor(0x3325);
    // A completion count of 1 is this single request; `StopApplyWorker` must follow to join the
    // worker before the test ends.
    ASSERT_TRUE(job.WaitCompleted(1, 30s));
    StopApplyWorker(job);

    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    const nlohmann::json s = State();
    EXPECT_EQ(s["dpi"]["levels"][0]["x"], 800);
    EXPECT_EQ(s["dpi"]["levels"][1]["x"], 12000);
    EXPECT_EQ(s["dpi"]["levels"][2]["disabled"], true);
    EXPECT_EQ(s["keyModes"][0][2]["type"], "dpi");
    // The switch did reach the global catalogue, only not the running apply.
    EXPECT_EQ(gVar.pSensorCfg->sensorId, 0x3325u);
}

TEST_F(Dev8832SimTest, FindDevChecksIdentityAndSwitchesToTheMousesSensor) {
    // `FindDev` sees a 0x3325 mouse and, with auto-switch on by default, moves the catalogue to
    // that sensor and logs it.
    UseMouse(7, 11);  // a 0x3325 mouse while the catalogue starts on 0x3360
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
    ASSERT_NE(gVar.pSensorCfg, nullptr);
    EXPECT_EQ(gVar.pSensorCfg->sensorId, 0x3325u);
    EXPECT_TRUE(Logged("nMsSensor=0x3325, bAutoSwitch=1"));

    // Byte 5 of the expected identity no longer matches the mouse. `FindDev` fails, drops the
    // handle, and shows the device's bytes, then the expected ones.
    gVar.ms.PSD[5] = 0x09;
    EXPECT_EQ(m_dev->GetDrv()->FindDev(), 0);
    EXPECT_EQ(m_dev->GetDrv()->GetHandle(), nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning: Pd Error: 56584d530701, 56584d530709"}));
}

TEST_F(Dev8832SimTest, WithoutAutoSwitchAnotherSensorIsRefused) {
    UseMouse(7, 11);
    // With auto-switch off the differing sensor is refused with a warning instead of adopted.
    gVar.ms.AutoSw = 0;
    EXPECT_EQ(m_dev->GetDrv()->FindDev(), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning: Sensor unmatch: dev=0x3325, cfg=0x3360"}));
}

TEST_F(Dev8832SimTest, AFailedGeneralReadFailsTheApplyAndWritesNothing) {
    UseMouse(8);
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
    const std::string before = State().dump();
    auto snapshot = Snapshot();
    snapshot->profile.ms.keys[0][0] = Function(kKindSpecial, kSpecialKeyOff);
    // A pending reset must be cleared even when the apply fails.
    m_dev->resetPending = 1;
    // Each of the three read tries fails; the apply retries with a 200 ms pause before each, posts
    // only its first step, and writes nothing.
    ASSERT_EQ(m_control->FailNext(SimKind::Mouse, 3), "");  // all three tries of the read

    EXPECT_EQ(m_dev->ApplySetting(*snapshot, kProgress, WM_APPLY_PROGRESS, 0x800F), 0);
    EXPECT_EQ(State().dump(), before);
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{200, 200, 200}));
    EXPECT_EQ(ProgressPosts(), (std::vector<int>{20}));
    EXPECT_EQ(m_dev->resetPending.load(), 0);
    EXPECT_TRUE(LoggedStartingWith("Get general data error, err=0x"));
}

TEST_F(Dev8832SimTest, WithoutAConnectedMouseNothingIsTried) {
    UseMouse(7);
    auto snapshot = Snapshot();
    // `FindDev` was never called, so the apply returns 0 before posting any progress.
    EXPECT_EQ(m_dev->ApplySetting(*snapshot, kProgress, WM_APPLY_PROGRESS, 0x800F), 0);
    EXPECT_TRUE(ProgressPosts().empty());
    snapshot->profile.profileId = 0;
    ASSERT_EQ(m_dev->GetDrv()->FindDev(), 1);
    EXPECT_EQ(m_dev->ApplySetting(*snapshot, kProgress, WM_APPLY_PROGRESS, 0x800F), 0);
    EXPECT_TRUE(ProgressPosts().empty());
}

// With `GoWithNoDev` set and no `FindDev`, each step logs its error but the apply still reports
// success. It posts one step fewer than a full apply with a mouse.
TEST_F(Dev8832SimTest, WithGoWithNoDevTheApplyRunsThroughWithoutAMouse) {
    UseMouse(8);
    gVar.GoWithNoDev = 1;
    auto snapshot = Snapshot();
    EXPECT_EQ(m_dev->ApplySetting(*snapshot, kProgress, WM_APPLY_PROGRESS, 0x800F), 1);
    EXPECT_EQ(ProgressPosts(), (std::vector<int>{20, 40, 60, 80, 100}));
    for (const char* start : {"Get general data error, err=0x", "Set general data error, err=0x", "Set matrix error, err=0x"}) {
        EXPECT_TRUE(LoggedStartingWith(start)) << start;
    }
}

}  // namespace
}  // namespace pexon::test
