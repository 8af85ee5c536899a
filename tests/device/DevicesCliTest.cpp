// pexonctl devices and apply, run as a user would against the virtual devices: a copy of the
// reference program folder (log on), a fresh data folder, a device folder of its own, and
// vexasim to plug, unplug, slow down, break and read the devices.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ConfigEdit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDevices.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

using test::CommandRun;
using test::RunCommand;

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class DevicesCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(PEXON_TEST_DATA, m_program.Path(), fs::copy_options::recursive);
        test::SetConfigValue(m_program / "Cfg.ini", "Debug", "1");
        ::setenv("PEXON_PROGRAM_DIR", m_program.Path().c_str(), 1);
        test::UseVirtualDevices(m_devices.Path(), HIDPORT_SIM_LIBRARY);
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        ::setenv("XDG_DESKTOP_DIR", m_home.Path().c_str(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", "", 1);  // the desktop's own mouse settings stay untouched
        ::unsetenv("PEXON_HID_TRACE");
    }
    void TearDown() override {
        for (const char* name : {"PEXON_PROGRAM_DIR", "PEXON_HIDPORT", "PEXON_SIM_DIR", "XDG_DESKTOP_DIR"}) ::unsetenv(name);
    }

    // stdout of pexonctl; its log (stderr) goes to log.txt.
    CommandRun Pexonctl(const std::string& args) {
        return RunCommand(std::string("'") + PEXONCTL_PATH + "' " + args + " 2>'" + LogPath().string() + "'");
    }
    CommandRun Vexasim(const std::string& args) { return RunCommand(std::string("'") + VEXASIM_PATH + "' " + args + " 2>&1"); }
    json State(const std::string& device) {
        const CommandRun run = Vexasim("state " + device);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return json::parse(run.out, nullptr, false)["state"];
    }
    fs::path LogPath() const { return m_files / "log.txt"; }
    std::string Log() const {
        return test::ReadText(LogPath());
    }

    test::TempFolder m_program{"cli-program"};
    test::TempFolder m_home{"cli-home"};
    test::TempFolder m_devices{"cli-devices"};
    test::TempFolder m_files{"cli-files"};
};

TEST_F(DevicesCli, AppliesAProfileEditedByHandToEveryVirtualDevice) {
    const CommandRun devices = Pexonctl("devices");
    ASSERT_EQ(devices.exitCode, 0) << Log();
    const json listed = json::parse(devices.out);
    // Under hidfuse the same devices are reached through the kernel by the hidraw build.
    EXPECT_EQ(listed["library"], ::getenv("PEXON_TEST_HIDRAW_LIBRARY") != nullptr ? "hidraw" : "virtual");
    ASSERT_EQ(listed["devices"].size(), 3u);
    for (const json& d : listed["devices"]) EXPECT_TRUE(d["found"].get<bool>()) << d.dump();

    // The current profile, changed byte by byte in an exported copy and imported again.
    const json profiles = json::parse(Pexonctl("profiles list").out);
    const uint32_t id = profiles[0]["profileId"];
    const fs::path bk = m_files / "edited.bk";
    ASSERT_EQ(Pexonctl("profiles export " + std::to_string(id) + " '" + bk.string() + "'").exitCode, 0) << Log();
    std::vector<uint8_t> bytes = test::ReadBytes(bk);
    ASSERT_EQ(bytes.size(), 38228u);
    Put<int32_t>(bytes, 28300, 1600);        // mouse DPI level 1: x
    Put<int32_t>(bytes, 28304, 3200);        // and y
    Put<uint32_t>(bytes, 28460, 1);          // x and y apart
    Put<uint32_t>(bytes, 12628 + 0, 2);      // keyboard effect 1: speed 2
    Put<uint32_t>(bytes, 29268, 3);          // pad: lighting mode 3 (effect 4)
    Put<uint32_t>(bytes, 29272 + 3 * 56 + 4, 0x50);      // its level: 0x50 goes out as level code 2
    Put<uint32_t>(bytes, 29272 + 3 * 56 + 16, 0x563412);  // its first colour, 0x00BBGGRR
    test::WriteBytes(bk, bytes);
    ASSERT_EQ(Pexonctl("profiles import '" + bk.string() + "' --into " + std::to_string(id)).exitCode, 0) << Log();

    const CommandRun apply = Pexonctl("apply --family all");
    EXPECT_EQ(apply.exitCode, 0) << Log();
    EXPECT_EQ(apply.out, "mouse: applied\nkeyboard: applied\npad: applied\n");

    const json mouse = State("mouse");
    EXPECT_EQ(mouse["dpi"]["levels"][0]["x"], 1600);
    EXPECT_EQ(mouse["dpi"]["levels"][0]["y"], 3200);
    EXPECT_EQ(State("keyboard")["profiles"][0]["speed"], 2);
    const json pad = State("pad");
    EXPECT_EQ(pad["effect"], 4);
    EXPECT_EQ(pad["level"], 2);
    EXPECT_EQ(pad["colours"][0], "123456");
    EXPECT_NE(Log().find("Apply Over"), std::string::npos);
}

TEST_F(DevicesCli, FailingAndMissingDevicesEndTheApplyAsTheDriversSay) {
    struct Case {
        const char* setUp;   // vexasim command
        const char* family;
        const char* printed;
        int exitCode;
        const char* logged;  // a line the log must hold, or ""
    };
    const Case cases[] = {
        {"fail mouse 2", "mouse", "mouse: applied\n", 0, "Apply Over"},
        // A device that is there but does not answer is not reported as absent.
        {"fail mouse 3", "mouse", "", 1, "pexonctl: mouse: connected but not answering (Input/output error)"},
        {"unplug pad", "pad", "", 1, "pexonctl: pad: not connected; nothing was written"},
        {"unplug keyboard", "keyboard", "", 1, "pexonctl: keyboard: not connected; nothing was written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setUp);
        ASSERT_EQ(Vexasim("reset").exitCode, 0);
        ASSERT_EQ(Vexasim(c.setUp).exitCode, 0);
        const CommandRun apply = Pexonctl(std::string("apply --family ") + c.family);
        EXPECT_EQ(apply.exitCode, c.exitCode) << Log();
        EXPECT_EQ(apply.out, c.printed);
        if (*c.logged != '\0') {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
    }
}

TEST_F(DevicesCli, GoWithNoDevRunsTheApplyThroughWithoutAMouse) {
    test::SetConfigValue(m_program / "Cfg.ini", "GoWithNoDev", "1");
    ASSERT_EQ(Vexasim("unplug mouse").exitCode, 0);
    const CommandRun apply = Pexonctl("apply --family mouse");
    EXPECT_EQ(apply.exitCode, 0) << Log();
    EXPECT_EQ(apply.out, "mouse: applied\n");
    EXPECT_NE(Log().find("Set matrix error, err=0x9"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Apply Over"), std::string::npos);
}

// The mouse is pulled out while the apply waits between two writes: the next write fails and
// the apply says so, instead of reporting success.
TEST_F(DevicesCli, UnpluggingTheMouseMidApplyFailsTheApply) {
    const fs::path trace = m_files / "trace.txt";
    ASSERT_EQ(Vexasim("delay mouse 400").exitCode, 0);
    const std::string command = std::string("PEXON_HID_TRACE='") + trace.string() + "' '" + PEXONCTL_PATH +
                                "' apply --family mouse 2>'" + LogPath().string() + "'";
    CommandRun apply;
    std::thread running([&] { apply = RunCommand(command); });
    // The first write of the apply (general data, report 4) is in the trace once it is done.
    // A deadline, not a wait: under the sanitizers and through kernel-served nodes on a loaded
    // machine the program has taken more than 30 s to get there.
    const auto until = std::chrono::steady_clock::now() + 120s;
    bool written = false;
    while (!written && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        written = test::ReadText(trace).find(" SET 04 ") != std::string::npos;
    }
    EXPECT_EQ(Vexasim("unplug mouse").exitCode, 0);
    running.join();
    ASSERT_TRUE(written) << "the apply never wrote the general data";
    EXPECT_EQ(apply.exitCode, 1) << Log();
    EXPECT_EQ(apply.out, "");
    EXPECT_NE(Log().find("pexonctl: mouse: the apply failed"), std::string::npos) << Log();
    // The three-key-mode mouse writes its mode data next: the device is gone (ENODEV).
    EXPECT_NE(Log().find("SetMode, err=0x13"), std::string::npos) << Log();
}

}  // namespace
}  // namespace pexon
