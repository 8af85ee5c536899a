// The apply worker with the pad model against the virtual pad: the progress handshake, the
// requests it drops, no device, a device that leaves mid-apply, and stopping.
#include <thread>

#include "device/ApplyWorker.h"
#include "device/DevPad.h"
#include "tests/device/DeviceTestSupport.h"

namespace pexon::test {
namespace {

using sim::SimKind;
using namespace std::chrono_literals;

class ApplyWorkerTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        auto driver = std::make_unique<CDrvPad>();
        driver->Init(kNoWindow);
        model = std::make_unique<CDevPad>(40, std::move(driver));
        profile.profileId = 0x10203;
        model->LoadDefaults(profile);
    }
    void TearDown() override {
        StopApplyWorker(job);
        DeviceTest::TearDown();
    }
    std::unique_ptr<ApplySnapshot> Snapshot() { return MakeApplySnapshot(&profile, {&profile}, macros); }
    void WaitBusy() {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!job.Busy() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(job.Busy());
    }
    std::vector<std::pair<uint32_t, uintptr_t>> Posts() {
        std::vector<std::pair<uint32_t, uintptr_t>> out;
        for (const PostedMessage& p : m_windows.Posts()) {
            EXPECT_EQ(p.hWnd, RecordingWindows::kProgress.value);
            out.emplace_back(p.msg, p.wParam);
        }
        return out;
    }

    std::unique_ptr<CDevPad> model;
    Profile profile{};
    MacroList macros;
    ApplyJob job;
};

TEST_F(ApplyWorkerTest, ProgressHandshake) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    m_windows.progressOpen = true;
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_APPLY_PROGRESS, 20}, {WM_APPLY_PROGRESS, 80}, {WM_APPLY_PROGRESS, 100}, {WM_CLOSE, 0}, {WM_CLOSE, 0}};
    EXPECT_EQ(Posts(), expected);
    // Found at the first look; the pad's pauses; 20 ms between the two closes.
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{50, 20, 500, 20}));
    EXPECT_TRUE(Logged("ApplyThread Start"));
    EXPECT_TRUE(LoggedStartingWith("Start Apply: hDevice=0x"));
    EXPECT_TRUE(Logged("Apply Over"));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
    EXPECT_FALSE(job.Busy());
}

TEST_F(ApplyWorkerTest, ProgressWindowThatNeverOpensGetsNothing) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_TRUE(m_windows.Posts().empty());
    const std::vector<unsigned> sleeps = Sleeps();
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 50u), 20);
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
}

TEST_F(ApplyWorkerTest, NoDeviceOnlyClosesTheProgressWindow) {
    m_windows.progressOpen = true;
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::NoDevice);
    EXPECT_EQ(Posts(), (std::vector<std::pair<uint32_t, uintptr_t>>{{WM_CLOSE, 0}}));
    EXPECT_FALSE(Logged("Apply_PAD_STD"));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ApplyWorkerTest, RequestWhileBusyIsDropped) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 200), "");
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    WaitBusy();
    EXPECT_FALSE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_FALSE(job.WaitCompleted(2, 300ms));
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Apply_PAD_STD"), 1);
}

TEST_F(ApplyWorkerTest, ApplyReadsTheProfileAsItWasWhenAsked) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 100), "");
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    // The user edits the live profile while the apply runs.
    profile.pad.curLedMode = 10;
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
}

TEST_F(ApplyWorkerTest, DeviceLeavingMidApplyFailsCleanly) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 300), "");
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    WaitBusy();
    // The removal as the window thread handles it: the pad goes, its handles are closed.
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    model->GetDrv()->ClearHandle();
    EXPECT_EQ(model->GetDrv()->GetHandle(), nullptr);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Failed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error:    Update settings failed!      "}));
}

TEST_F(ApplyWorkerTest, StopLetsTheRunningApplyFinish) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 200), "");
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    WaitBusy();
    StopApplyWorker(job);
    // Joined after the apply ended: the model may go now.
    EXPECT_EQ(job.Completed(), 1u);
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_TRUE(Logged("thread exit"));
    EXPECT_FALSE(RequestApply(job, APPLY_GENERAL, Snapshot()));
}

TEST(ApplySnapshotTest, CopiesTheProfilesAndOnlyTheMacrosTheyRun) {
    Profile current{};
    current.profileId = 1;
    current.ms.keys[0][2].funid = MakeFunid(5, 0);
    current.ms.keys[0][2].dwMacroId = 0x111;
    Profile second{};
    second.profileId = 2;
    second.kb.keys[7].fn.dwMacroId = 0x333;
    MacroList macros;
    for (uint32_t id : {0x111u, 0x222u, 0x333u}) macros.Add(NewMacroRecord(u"m", id));

    auto snapshot = MakeApplySnapshot(&current, {&current, &second, &current}, macros);
    EXPECT_EQ(snapshot->profile.profileId, 1u);
    ASSERT_EQ(snapshot->listHead.size(), 2u);
    EXPECT_EQ(snapshot->Second().profileId, 2u);
    EXPECT_EQ(snapshot->macros.Count(), 2u);
    EXPECT_NE(snapshot->macros.FindById(0x111), nullptr);
    EXPECT_EQ(snapshot->macros.FindById(0x222), nullptr);
    EXPECT_NE(snapshot->macros.FindById(0x333), nullptr);
    // The copies are the apply's own.
    snapshot->macros.FindById(0x111)->dwBufferId = 3;
    EXPECT_EQ(macros.FindById(0x111)->dwBufferId, 0u);

    // One profile in the list: the second on-board profile comes from the first, not from
    // nowhere.
    auto single = MakeApplySnapshot(&second, {&second}, macros);
    EXPECT_EQ(&single->Second(), &single->First());
    EXPECT_EQ(single->Second().profileId, 2u);
}

}  // namespace
}  // namespace pexon::test
