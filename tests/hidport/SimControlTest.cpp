// Driving the virtual devices from outside: plugging with arrival and removal callbacks,
// injected failures and delays, memory kept across plugging and processes, damaged state
// files, and the vexasim tool changing what the library in this process sees.
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "SimTestSupport.h"
#include "tests/support/RunCommand.h"
#include "hidport/sim/SimBackend.h"
#include "hidport/sim/SimWatch.h"

namespace pexon::sim::test {
namespace {

// Collects device events from the library's thread.
class EventLog {
public:
    static void Callback(int32_t event, const char16_t* name, void* context) {
        auto* self = static_cast<EventLog*>(context);
        std::lock_guard guard(self->m_lock);
        self->m_events.emplace_back(event, std::u16string(name));
        self->m_changed.notify_all();
    }
    // Waits for the n-th event; a generous limit only guards against a hang.
    std::optional<std::pair<int32_t, std::u16string>> Wait(size_t n) {
        std::unique_lock guard(m_lock);
        if (!m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return m_events.size() >= n; })) return std::nullopt;
        return m_events[n - 1];
    }
    size_t Count() {
        std::lock_guard guard(m_lock);
        return m_events.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<int32_t, std::u16string>> m_events;
};

class SimControlTest : public SimFolderTest {
protected:
    void TearDown() override {
        SetExchangeSleepForTesting({});
        SimFolderTest::TearDown();
    }
    // Runs the control tool on this test's folder; returns its exit code.
    int Tool(const std::string& args, std::string* output = nullptr) {
        const pexon::test::CommandRun run =
            pexon::test::RunCommand(std::string(VEXASIM_PATH) + " --dir " + m_folder.string() + " " + args + " 2>&1");
        if (output != nullptr) *output = run.out;
        return run.exitCode;
    }
};

TEST_F(SimControlTest, PlugAndUnplugRaiseArrivalAndRemoval) {
    EventLog log;
    const int32_t registration = RegisterDeviceCallback(&EventLog::Callback, &log);
    ASSERT_GT(registration, 0);

    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    auto removed = log.Wait(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->first, HIDPORT_DEVICE_REMOVED);
    EXPECT_NE(removed->second.find(u"USB#VID_1209&PID_0003"), std::u16string::npos);

    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");
    auto arrived = log.Wait(2);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->first, HIDPORT_DEVICE_ARRIVED);
    EXPECT_NE(arrived->second.find(u"USB#VID_1209&PID_0003"), std::u16string::npos);

    ASSERT_EQ(UnregisterDeviceCallback(registration), 1);
    ASSERT_EQ(m_control->Unplug(SimKind::Mouse), "");  // the watcher has stopped: no third event
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(UnregisterDeviceCallback(registration), 0);
}

TEST_F(SimControlTest, AHandleDiesWithItsPlugging) {
    HIDPORT_HANDLE h = Open(3, 27);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    auto r = Report(0x30, 26);
    EXPECT_EQ(GetFeature(h, r.data(), 27), 0);
    EXPECT_EQ(HidGetLastError(), ENODEV);
    EXPECT_EQ(Open(3, 27), nullptr);

    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");
    EXPECT_EQ(GetFeature(h, r.data(), 27), 0);  // still the old plugging
    HIDPORT_HANDLE again = Open(3, 27);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetFeature(again, r.data(), 27), 1);
}

TEST_F(SimControlTest, InjectedFailuresCountDown) {
    HIDPORT_HANDLE h = Open(3, 27);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 2), "");
    auto r = Report(0x30, 26, {{5, 0xAA}});
    EXPECT_EQ(GetFeature(h, r.data(), 27), 0);
    EXPECT_EQ(HidGetLastError(), EIO);
    EXPECT_EQ(r[1 + 5], 0xAA);  // a failed read leaves the buffer alone
    nlohmann::json state;
    ASSERT_EQ(m_control->State(SimKind::Pad, state), "");
    EXPECT_EQ(state["failNext"], 1);
    auto set = Report(0x30, 26, {{2, 7}});
    EXPECT_EQ(SetFeature(h, set.data(), 27), 0);  // the second failure: nothing written
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);
    EXPECT_EQ(GetFeature(h, r.data(), 27), 1);
    EXPECT_EQ(SetFeature(h, set.data(), 27), 1);
    EXPECT_EQ(State(SimKind::Pad)["effect"], 7);
}

TEST_F(SimControlTest, DelayPausesEveryExchange) {
    std::vector<uint32_t> pauses;
    SetExchangeSleepForTesting([&](uint32_t ms) { pauses.push_back(ms); });
    HIDPORT_HANDLE h = Open(3, 27);
    ASSERT_NE(h, nullptr);
    auto r = Report(0x30, 26);
    ASSERT_EQ(GetFeature(h, r.data(), 27), 1);
    EXPECT_TRUE(pauses.empty());
    ASSERT_EQ(m_control->SetDelay(SimKind::Pad, 40), "");
    ASSERT_EQ(m_control->FailNext(SimKind::Pad, 1), "");
    EXPECT_EQ(GetFeature(h, r.data(), 27), 0);  // a failing exchange is slow too
    EXPECT_EQ(SetFeature(h, r.data(), 27), 1);
    EXPECT_EQ(pauses, (std::vector<uint32_t>{40, 40}));
}

TEST_F(SimControlTest, MemoryOutlivesPluggingAndTheProcessesView) {
    HIDPORT_HANDLE h = Open(3, 27);
    ASSERT_NE(h, nullptr);
    auto set = Report(0x30, 26, {{2, 5}, {5, 0x12}, {6, 0x34}, {7, 0x56}});
    ASSERT_EQ(SetFeature(h, set.data(), 27), 1);
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");

    CSimControl other(m_folder);  // another process's view of the same folder
    nlohmann::json state;
    ASSERT_EQ(other.State(SimKind::Pad, state), "");
    EXPECT_EQ(state["state"]["effect"], 5);
    EXPECT_EQ(state["state"]["colours"][0], "123456");

    ASSERT_EQ(other.Reset(SimKind::Pad), "");
    EXPECT_EQ(State(SimKind::Pad)["effect"], 1);
}

TEST_F(SimControlTest, DamagedStateFileIsReportedAndKept) {
    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");  // makes the file
    const auto file = m_control->Store().FileOf(SimKind::Pad);
    std::string text = ReadText(file);
    text.replace(text.find("\"general\""), 9, "\"genera1\"");
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

    nlohmann::json state;
    const std::string error = m_control->State(SimKind::Pad, state);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_NE(error.find("general"), std::string::npos) << error;
    EXPECT_EQ(Open(3, 27), nullptr);  // no device rather than a made-up one
    EXPECT_NE(m_control->Unplug(SimKind::Pad), "");
    EXPECT_EQ(ReadText(file), text);  // nothing lost

    ASSERT_EQ(m_control->Reset(SimKind::Pad), "");
    EXPECT_NE(Open(3, 27), nullptr);
}

// A reader waiting for input sleeps until a device changes: looking at a device (which opens
// and closes its lock file) must not wake it, or it would wake itself for ever.
TEST_F(SimControlTest, FolderWatchWakesOnlyWhenADeviceChanges) {
    ASSERT_EQ(m_control->Plug(SimKind::Pad), "");
    CFolderWatch watch(m_folder);
    ASSERT_TRUE(watch.ok());
    nlohmann::json state;
    ASSERT_EQ(m_control->State(SimKind::Pad, state), "");
    EXPECT_FALSE(watch.Drain());
    ASSERT_EQ(m_control->Unplug(SimKind::Pad), "");
    EXPECT_TRUE(watch.Drain());
    EXPECT_FALSE(watch.Drain());
}

TEST_F(SimControlTest, FolderOthersCanWriteIsRefused) {
    std::filesystem::permissions(m_folder, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
    nlohmann::json state;
    EXPECT_NE(m_control->State(SimKind::Pad, state), "");
    EXPECT_EQ(Open(3, 27), nullptr);
}

TEST_F(SimControlTest, ToolDrivesTheLibraryInThisProcess) {
    EventLog log;
    const int32_t registration = RegisterDeviceCallback(&EventLog::Callback, &log);
    ASSERT_GT(registration, 0);
    HIDPORT_HANDLE notify = Open(1, 5, true);
    ASSERT_NE(notify, nullptr);

    ASSERT_EQ(Tool("press mouse dpi-up"), 0);
    uint8_t buffer[5] = {};
    ASSERT_EQ(ReadInputReport(notify, buffer, 5, 5000), 5);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[2], 2);

    ASSERT_EQ(Tool("unplug keyboard"), 0);
    auto removed = log.Wait(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->first, HIDPORT_DEVICE_REMOVED);
    EXPECT_NE(removed->second.find(u"USB#VID_1209&PID_0002"), std::u16string::npos);
    EXPECT_EQ(Open(2, 6), nullptr);

    ASSERT_EQ(Tool("model mouse 3 2"), 0);  // another mouse: the old one leaves, the new one arrives
    auto gone = log.Wait(2);
    auto came = log.Wait(3);
    ASSERT_TRUE(gone && came);
    EXPECT_EQ(gone->first, HIDPORT_DEVICE_REMOVED);
    EXPECT_EQ(came->first, HIDPORT_DEVICE_ARRIVED);
    EXPECT_NE(Open(1, 1065), nullptr);

    std::string out;
    ASSERT_EQ(Tool("state mouse", &out), 0);
    const nlohmann::json state = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << out;
    EXPECT_EQ(state["state"]["variant"], 3);
    EXPECT_EQ(state["state"]["sensor"]["id"], 0x3050);

    EXPECT_EQ(Tool("press pad dpi-up", &out), 1);
    EXPECT_NE(out.find("no button"), std::string::npos) << out;
    EXPECT_EQ(Tool("fail mouse many"), 2);
    EXPECT_EQ(Tool("wiggle mouse"), 2);
    UnregisterDeviceCallback(registration);
}

}  // namespace
}  // namespace pexon::sim::test
