// The main window's page host against the virtual devices: a page's change reaching the
// virtual mouse with ApplyNow on, requests dropped while the worker is busy, the mouse's key
// mode, and what the host tells pages about profiles and devices.
#include "ui/pages/PageHost.h"

#include <memory>
#include <thread>

#include "device/ApplyWorker.h"
#include "device/Dev8832.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileStore.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/ui/pages/SimMouseHost.h"

namespace pexon::test {
namespace {

using namespace std::chrono_literals;
using sim::SimKind;

// What the DPI page does with a committed change of level 1: store it, and apply it at once
// when ApplyNow is on.
bool ChangeFirstDpiLevel(CPageHost& host, int32_t dpi) {
    DpiLevel& level = host.CurrentProfile().ms.dpi[0];
    level.x = level.y = dpi;
    return host.ApplyNow() && host.RequestApply(DeviceFamily::Mouse, APPLY_GENERAL);
}

class MainPageHostTest : public DeviceTest, protected SimMouseHost {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        gVar.ms.Pop = 0;  // no service thread: these tests read the device state
        gVar.ApplyNow = 1;
        m_previousSettings = SetSystemMouseSettings(&m_desktop);
        gVar.DataFolder = m_folder / "data";
        std::filesystem::create_directories(gVar.DataFolder);

        StartSimMouse();
    }
    void TearDown() override {
        StopSimMouse();
        SetSystemMouseSettings(m_previousSettings);
        DeviceTest::TearDown();
    }

    nlohmann::json FirstLevel() { return State(SimKind::Mouse)["dpi"]["levels"][0]; }
    void WaitBusy() {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!mainHost->ApplyBusy(DeviceFamily::Mouse) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(mainHost->ApplyBusy(DeviceFamily::Mouse));
    }

private:
    RecordingSystemMouseSettings m_desktop;
    SystemMouseSettings* m_previousSettings = nullptr;
};

TEST_F(MainPageHostTest, ApplyNowTakesAPageChangeToTheMouse) {
    store->OpenAtStartUp();
    ASSERT_NE(FirstLevel()["x"], 3200);

    ASSERT_TRUE(ChangeFirstDpiLevel(*mainHost, 3200));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(FirstLevel()["x"], 3200);
    EXPECT_EQ(FirstLevel()["y"], 3200);
    // The page edited the store's current profile, not a copy.
    EXPECT_EQ(store->Current()->ms.dpi[0].x, 3200);

    // With ApplyNow off the change stays in the profile until the next Apply.
    gVar.ApplyNow = 0;
    EXPECT_FALSE(ChangeFirstDpiLevel(*mainHost, 1600));
    EXPECT_FALSE(job.WaitCompleted(2, 300ms));
    EXPECT_EQ(FirstLevel()["x"], 3200);
    EXPECT_EQ(store->Current()->ms.dpi[0].x, 1600);
}

TEST_F(MainPageHostTest, RequestsWhileTheWorkerIsBusyAreDroppedAndLogged) {
    store->OpenAtStartUp();
    ASSERT_EQ(m_control->SetDelay(SimKind::Mouse, 300), "");
    ASSERT_TRUE(ChangeFirstDpiLevel(*mainHost, 3200));
    WaitBusy();
    EXPECT_FALSE(ChangeFirstDpiLevel(*mainHost, 4000));
    EXPECT_TRUE(Logged("RequestApply(mouse, 0x2) dropped: busy"));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_FALSE(job.WaitCompleted(2, 300ms));
    EXPECT_FALSE(mainHost->ApplyBusy(DeviceFamily::Mouse));
    // The mouse has the first change only; the profile keeps the second for a later apply.
    EXPECT_EQ(FirstLevel()["x"], 3200);
    EXPECT_EQ(store->Current()->ms.dpi[0].x, 4000);
}

TEST_F(MainPageHostTest, NothingIsAppliedWithoutAProfileOrAWorker) {
    // Before the profiles are loaded pages see a blank record, and nothing reaches a device.
    Profile& blank = mainHost->CurrentProfile();
    EXPECT_EQ(blank.profileId, 0u);
    blank.ms.dpi[0].x = 3200;
    EXPECT_EQ(mainHost->CurrentProfile().ms.dpi[0].x, 0);  // a page's edit of it went nowhere
    EXPECT_FALSE(mainHost->RequestApply(DeviceFamily::Mouse, APPLY_GENERAL));
    EXPECT_TRUE(Logged("RequestApply(mouse, 0x2) dropped: no current profile"));
    const nlohmann::json modeBefore = State(SimKind::Mouse)["modeData"];
    EXPECT_EQ(mainHost->SetMode(1), 0);
    EXPECT_EQ(State(SimKind::Mouse)["modeData"], modeBefore);

    store->OpenAtStartUp();
    EXPECT_EQ(&mainHost->CurrentProfile(), store->Current());
    EXPECT_FALSE(mainHost->RequestApply(DeviceFamily::Pad, APPLY_GENERAL));
    EXPECT_TRUE(Logged("RequestApply(pad, 0x2) dropped: no worker"));
    EXPECT_FALSE(job.WaitCompleted(1, 200ms));
}

TEST_F(MainPageHostTest, PagesNeverOpenAProgressWindow) {
    store->OpenAtStartUp();
    ASSERT_TRUE(mainHost->RequestApply(DeviceFamily::Mouse, APPLY_PROGRESS | APPLY_GENERAL));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_TRUE(LoggedStartingWith("Start Apply: hDevice=0x"));
    const auto log = Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& line) { return line.ends_with("nFlag=0x2"); }));
}

TEST_F(MainPageHostTest, KeyModeGoesToTheMouseWithTheProfilesRates) {
    store->OpenAtStartUp();
    Profile& profile = mainHost->CurrentProfile();
    profile.ms.rate[0] = 0x125, profile.ms.rate[1] = 0x500, profile.ms.rate[2] = 0x1000;
    EXPECT_EQ(mainHost->SetMode(1), 1);
    const nlohmann::json mode = State(SimKind::Mouse)["modeData"];
    EXPECT_EQ(mode["keyMode"], 2);  // the device counts modes from 1
    EXPECT_EQ(mode["rates"][0]["hz"], 125);
    EXPECT_EQ(mode["rates"][1]["hz"], 500);
    EXPECT_EQ(mode["rates"][2]["hz"], 1000);

    int shown = 0;
    mainHost->SetRateSelector([&shown] { ++shown; });
    mainHost->ShowRateOfKeyMode();
    EXPECT_EQ(shown, 1);

    // The mouse gone: the write fails, and says so in the log.
    ASSERT_EQ(m_control->Unplug(SimKind::Mouse), "");
    mouse->GetDrv()->ClearHandle();
    EXPECT_EQ(mainHost->SetMode(0), 0);
    EXPECT_TRUE(LoggedStartingWith("SetMode err=0x"));
}

TEST_F(MainPageHostTest, TellsPagesWhichDevicesThereAre) {
    EXPECT_EQ(mainHost->Model(DeviceFamily::Mouse), mouse.get());
    EXPECT_EQ(mainHost->Model(DeviceFamily::Keyboard), nullptr);
    EXPECT_TRUE(mainHost->IsConnected(DeviceFamily::Mouse));
    EXPECT_FALSE(mainHost->IsConnected(DeviceFamily::Pad));
    EXPECT_FALSE(mainHost->ApplyBusy(DeviceFamily::Keyboard));
    EXPECT_EQ(&mainHost->Macros(), &macros);
    EXPECT_EQ(&mainHost->MacroLibrary(), library.get());

    ASSERT_EQ(m_control->Unplug(SimKind::Mouse), "");
    mouse->GetDrv()->ClearHandle();
    EXPECT_FALSE(mainHost->IsConnected(DeviceFamily::Mouse));
    // A host without the mouse cannot write its key mode.
    CMainPageHost bare(*session, *library);
    EXPECT_EQ(bare.SetMode(0), 0);
}

}  // namespace
}  // namespace pexon::test
