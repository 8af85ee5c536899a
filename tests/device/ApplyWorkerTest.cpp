// The apply worker with the pad model against the virtual pad: the progress handshake, the
// requests it drops, no device, a device that leaves mid-apply, boxes the worker posts, and
// stopping.
#include <condition_variable>
#include <functional>
#include <future>
#include <thread>

#include "catalogue/Sensors.h"
#include "device/ApplyWorker.h"
#include "device/DevPad.h"
#include "profiles/MacroKeys.h"
#include "tests/device/DeviceTestSupport.h"
#include "ui/framework/WindowTable.h"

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
        SetPlainBoxWindow(kNoWindow);
        TakePostedPlainBoxes();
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
    // The progress window opens after the request and announces itself.
    AnnounceProgressWindow(job, RecordingWindows::kProgress);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_APPLY_PROGRESS, 20}, {WM_APPLY_PROGRESS, 80}, {WM_APPLY_PROGRESS, 100}, {WM_CLOSE, 0}, {WM_CLOSE, 0}};
    EXPECT_EQ(Posts(), expected);
    // No looking for the window; the pad's pauses; 20 ms between the two closes.
    EXPECT_EQ(Sleeps(), (std::vector<unsigned>{20, 500, 20}));
    EXPECT_TRUE(Logged("ApplyThread Start"));
    EXPECT_TRUE(LoggedStartingWith("Start Apply: hDevice=0x"));
    EXPECT_TRUE(Logged("Apply Over"));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
    EXPECT_FALSE(job.Busy());
}

TEST_F(ApplyWorkerTest, AnAnnouncementEndsTheWaitAtOnce) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    m_windows.progressOpen = true;
    // Far longer than the test may take: only the announcement can end the wait in time.
    job.SetProgressWait(10min);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    WaitBusy();
    EXPECT_FALSE(job.WaitCompleted(1, 50ms)) << "the worker waits for its progress window";
    AnnounceProgressWindow(job, RecordingWindows::kProgress);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(Posts().front(), (std::pair<uint32_t, uintptr_t>{WM_APPLY_PROGRESS, 20}));
    EXPECT_EQ(Posts().back(), (std::pair<uint32_t, uintptr_t>{WM_CLOSE, 0}));
}

TEST_F(ApplyWorkerTest, AWindowAnnouncedForAnEarlierRequestIsNotUsedAgain) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    m_windows.progressOpen = true;
    job.SetProgressWait(30ms);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    AnnounceProgressWindow(job, RecordingWindows::kProgress);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    const size_t firstPosts = m_windows.Posts().size();
    EXPECT_EQ(firstPosts, 5u);

    // The next request's window never opens: its apply runs without progress.
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(2, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(m_windows.Posts().size(), firstPosts);
}

TEST_F(ApplyWorkerTest, TheAnnouncedProgressWindowOfTheWindowTableGetsTheProgress) {
    // A progress window as the window layer has it: a handle in the window table, the
    // progress window's title, and a mailbox that queues what other threads post to it.
    class ProgressMailbox : public CMessageSink {
    public:
        void QueueMessage(HWND, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t,
                          std::shared_ptr<CSendReply> pReply) override {
            std::lock_guard lock(m_lock);
            queued.emplace_back(msg, wParam);
            if (pReply) pReply->Answer(0);
        }
        std::intptr_t DispatchMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
        std::vector<std::pair<uint32_t, uintptr_t>> Queued() {
            std::lock_guard lock(m_lock);
            return queued;
        }

    private:
        std::mutex m_lock;
        std::vector<std::pair<uint32_t, uintptr_t>> queued;
    };
    CWindowTable table;
    SetWindowSystem(&table);
    ProgressMailbox mailbox;
    const HWND progress = table.Register(&mailbox, std::u16string(kProgressWindowTitle), true);

    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    AnnounceProgressWindow(job, progress);
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_APPLY_PROGRESS, 20}, {WM_APPLY_PROGRESS, 80}, {WM_APPLY_PROGRESS, 100}, {WM_CLOSE, 0}, {WM_CLOSE, 0}};
    EXPECT_EQ(mailbox.Queued(), expected);

    // Once the window has gone, an announcement of its stale handle reaches nothing.
    table.Unregister(progress);
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    AnnounceProgressWindow(job, progress);
    ASSERT_TRUE(job.WaitCompleted(2, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_EQ(mailbox.Queued(), expected);
    SetWindowSystem(&m_windows);
}

TEST_F(ApplyWorkerTest, ProgressWindowThatNeverOpensGetsNothing) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    job.SetProgressWait(30ms);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Applied);
    EXPECT_TRUE(m_windows.Posts().empty());
    EXPECT_EQ(State(SimKind::Pad)["effect"], 4);
}

TEST_F(ApplyWorkerTest, StopEndsTheWaitForTheProgressWindow) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    job.SetProgressWait(10min);
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    WaitBusy();
    auto stopped = std::async(std::launch::async, [this] { StopApplyWorker(job); });
    ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Cancelled);
    EXPECT_FALSE(Logged("Apply_PAD_STD"));
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);
}

TEST_F(ApplyWorkerTest, NoDeviceOnlyClosesTheProgressWindow) {
    m_windows.progressOpen = true;
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, 0x8007, Snapshot()));
    AnnounceProgressWindow(job, RecordingWindows::kProgress);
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

TEST_F(ApplyWorkerTest, AFailedApplysBoxIsPostedToThePlainBoxWindow) {
    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    SetPlainBoxWindow(RecordingWindows::kMain);
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 3), "");  // every try of the general read
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    ASSERT_TRUE(job.WaitCompleted(1, 20s));
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Failed);
    EXPECT_TRUE(Boxes().empty()) << "the handler is for windowless programs";
    std::vector<PostedMessage> posts = m_windows.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].hWnd, RecordingWindows::kMain.value);
    EXPECT_EQ(posts[0].msg, WM_PLAIN_BOX_POSTED);
    const std::vector<PostedPlainBox> boxes = TakePostedPlainBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].text, kApplyFailedText);
    EXPECT_TRUE(TakePostedPlainBoxes().empty());
}

// The shutdown that dead-locked: an apply fails while the window thread is about to stop the
// workers. Its box is pending on the window side, where nobody answers it (the window thread
// is busy joining); a worker that waited for the answer would never end.
TEST_F(ApplyWorkerTest, StoppingAfterAFailedApplyWhoseBoxNobodyAnswersReturns) {
    // A box shown the waiting way stays open until released: the window thread never gets to it.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> waitingBoxes{0};
    SetPlainBoxHandler([&](std::u16string_view, std::u16string_view) {
        ++waitingBoxes;
        std::unique_lock hold(lock);
        released.wait(hold, [&] { return release; });
    });
    // Declared before the release, so that on the way out (a failing test) the box is
    // released first and the stop can then end.
    std::future<void> stopped;
    struct ReleaseAtEnd {
        std::function<void()> run;
        ~ReleaseAtEnd() { run(); }
    } releaseAtEnd{[&] {
        {
            std::lock_guard hold(lock);
            release = true;
        }
        released.notify_all();
    }};
    SetPlainBoxWindow(RecordingWindows::kMain);

    ASSERT_EQ(model->GetDrv()->FindDev(), 1);
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 3), "");
    StartApplyWorker(job, model.get());
    ASSERT_TRUE(RequestApply(job, APPLY_GENERAL, Snapshot()));
    // Until the worker has its box for the user: posted, or (the dead-lock) waiting in a box.
    const auto hasBox = [&] {
        const std::vector<PostedMessage> posts = m_windows.Posts();
        return waitingBoxes.load() > 0 || std::any_of(posts.begin(), posts.end(), [](const PostedMessage& p) {
                   return p.msg == WM_PLAIN_BOX_POSTED;
               });
    };
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!hasBox() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(hasBox());
    // The window thread stops the worker; it handles no message meanwhile.
    stopped = std::async(std::launch::async, [this] { StopApplyWorker(job); });
    ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready) << "the stop waited for a box nobody answers";
    EXPECT_EQ(job.LastOutcome(), ApplyOutcome::Failed);
    EXPECT_EQ(waitingBoxes.load(), 0);
    // The box is still there for the window to show once it gets to it.
    const std::vector<PostedPlainBox> boxes = TakePostedPlainBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kApplyFailedText);
}

TEST_F(ApplyWorkerTest, WithoutAPlainBoxWindowTheBoxGoesToTheHandler) {
    ASSERT_EQ(PlainBoxWindow(), kNoWindow);
    PostPlainInfo("Sensor %04x is not supported", 0x3360u);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Info: Sensor 3360 is not supported"}));
    EXPECT_TRUE(m_windows.Posts().empty());
    EXPECT_TRUE(TakePostedPlainBoxes().empty());
}

TEST_F(ApplyWorkerTest, ABoxForAPlainBoxWindowThatHasGoneIsNotKept) {
    class GoneWindows : public RecordingWindows {
    public:
        bool PostMessage(HWND, uint32_t, uintptr_t, intptr_t) override { return false; }
    } gone;
    SetWindowSystem(&gone);
    SetPlainBoxWindow(RecordingWindows::kMain);
    PostPlainBox(u"Warning", u"Matrix inx warning");
    EXPECT_TRUE(TakePostedPlainBoxes().empty());
    EXPECT_TRUE(Boxes().empty()) << "printed, never handed to a handler that may wait";
    SetWindowSystem(&m_windows);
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
    second.kb.keys[7].fn.funid = MakeFunid(5, 0);
    second.kb.keys[7].fn.dwMacroId = 0x333;
    second.kb.gestures[6].funid = MakeFunid(5, 0);
    second.kb.gestures[6].dwMacroId = 0x444;
    // An id left behind by an earlier function names no macro.
    second.kb.keys[8].funid = MakeFunid(kKindKey, kKeyComboPlain);
    second.kb.keys[8].dwMacroId = 0x222;
    MacroList macros;
    for (uint32_t id : {0x111u, 0x222u, 0x333u, 0x444u, 0x555u}) macros.Add(NewMacroRecord(u"m", id));

    auto snapshot = MakeApplySnapshot(&current, {&current, &second, &current}, macros);
    EXPECT_EQ(snapshot->profile.profileId, 1u);
    ASSERT_EQ(snapshot->listHead.size(), 2u);
    EXPECT_EQ(snapshot->Second().profileId, 2u);
    EXPECT_EQ(snapshot->macros.Count(), 3u);
    EXPECT_NE(snapshot->macros.FindById(0x111), nullptr);
    EXPECT_EQ(snapshot->macros.FindById(0x222), nullptr);
    EXPECT_NE(snapshot->macros.FindById(0x333), nullptr) << "Fn layer";
    EXPECT_NE(snapshot->macros.FindById(0x444), nullptr) << "gesture key";
    EXPECT_EQ(snapshot->macros.FindById(0x555), nullptr);
    // The copies are the apply's own.
    snapshot->macros.FindById(0x111)->dwBufferId = 3;
    EXPECT_EQ(macros.FindById(0x111)->dwBufferId, 0u);

    // One profile in the list: the second on-board profile comes from the first, not from
    // nowhere.
    auto single = MakeApplySnapshot(&second, {&second}, macros);
    EXPECT_EQ(&single->Second(), &single->First());
    EXPECT_EQ(single->Second().profileId, 2u);
}

TEST_F(ApplyWorkerTest, TheSnapshotKeepsTheSensorSectionOfTheMomentItWasMade) {
    set_cur_sensor(0x3360);
    auto snapshot = Snapshot();
    set_cur_sensor(0x3325);
    ASSERT_NE(snapshot->Sensor(), nullptr);
    EXPECT_EQ(snapshot->Sensor()->sensorId, 0x3360u);
    EXPECT_EQ(snapshot->Sensor()->levelCount, FindSensorCfg(0x3360)->levelCount);
    EXPECT_EQ(MakeApplySnapshot(&profile, {}, macros, nullptr)->Sensor(), nullptr);
    EXPECT_EQ(MakeApplySnapshot(&profile, {}, macros, FindSensorCfg(0x3325))->Sensor()->sensorId, 0x3325u);
}

}  // namespace
}  // namespace pexon::test
