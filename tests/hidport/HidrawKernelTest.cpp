// The hidraw build of the HID library against the kernel. hidfuse serves the virtual devices
// as hidraw nodes over FUSE in a private mount namespace; the program's own device tests and
// pexonctl run there unchanged, with the hidraw build loaded, so every report goes through
// udev enumeration, sysfs and the kernel's ioctl, read and poll paths. Needs root and
// /dev/fuse (CI has both); elsewhere each case is skipped with hidfuse's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/ConfigEdit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;

constexpr int kHidfuseCannotRun = 77;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;  // hidfuse's and the command's standard error
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// How many exchanges hidfuse handed to a device ("hidfuse: N exchanges served"), or -1.
long ExchangesServed(const std::string& err) {
    std::smatch m;
    static const std::regex line("hidfuse: ([0-9]+) exchanges served");
    return std::regex_search(err, m, line) ? std::stol(m[1]) : -1;
}

class HidrawKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Outcome probe = UnderHidfuse(m_served.Path(), "true");
        if (probe.exitCode == kHidfuseCannotRun) GTEST_SKIP() << probe.err;  // hidfuse says why
        ASSERT_EQ(probe.exitCode, 0) << probe.err;
    }

    // Runs `command` (a shell command line) under hidfuse serving the devices of `devices`,
    // with `env` (shell assignments) and the environment that makes the device tests load
    // the hidraw build.
    Outcome UnderHidfuse(const fs::path& devices, const std::string& command, const std::string& env = "") {
        const fs::path errFile = m_files / "stderr.txt";
        const test::CommandRun run = test::RunCommand(
            env + " PEXON_TEST_HIDRAW_LIBRARY=" + Quoted(HIDPORT_LIBRARY) + " PEXON_TEST_HIDFUSE_DIR=" +
            Quoted(devices.string()) + " " + Quoted(HIDFUSE_PATH) + " --sim-dir " + Quoted(devices.string()) + " -- " + command + " 2>" +
            Quoted(errFile.string()));
        return {run.exitCode, run.out, test::ReadText(errFile)};
    }

    test::TempFolder m_served{"hidfuse-devices"};
    test::TempFolder m_files{"hidfuse-files"};
};

// The program's own device tests, through the kernel. Hot-plug comes through the udev monitor,
// which a FUSE file system cannot feed: the tests built on arrival and removal events stay
// with the virtual build.
struct DeviceSuite {
    const char* name;
    const char* binary;
    const char* filter;
};

// A failed case and the test list name the suite, not its bytes.
void PrintTo(const DeviceSuite& suite, std::ostream* pOut) { *pOut << suite.name; }

class DeviceTestsOverKernelNodes : public HidrawKernelTest, public ::testing::WithParamInterface<DeviceSuite> {};

TEST_P(DeviceTestsOverKernelNodes, PassWithTheHidrawBuild) {
    const DeviceSuite& suite = GetParam();
    const Outcome run = UnderHidfuse(m_served.Path(), Quoted(suite.binary) + " --gtest_brief=1 --gtest_filter=" +
                                                          Quoted(suite.filter));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::smatch passed;
    ASSERT_TRUE(std::regex_search(run.out, passed, std::regex(R"(\[  PASSED  \] ([0-9]+) test)"))) << run.out;
    EXPECT_GT(std::stoi(passed[1]), 0);
    EXPECT_EQ(run.out.find("[  SKIPPED ]"), std::string::npos) << run.out;
    // The reports really went through hidfuse, not to a virtual build loaded by mistake.
    EXPECT_GT(ExchangesServed(run.err), 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Families, DeviceTestsOverKernelNodes,
    ::testing::Values(
        // Finding by collections, product strings, two failures then success, three failures,
        // an exchange in flight while the handle closes, the pad, and the apply worker with a
        // device leaving mid-apply; the mouse's notifications are input reports read and polled.
        DeviceSuite{"Transport", DEVICE_TESTS_PATH,
                    "TransportTest.*:ExchangeTest.*:PadTest.*:ApplyWorkerTest.*:"
                    "DeviceEventsTest.ServiceThread*:DeviceEventsTest.AMouseWithout*:DeviceBehaviorTest.*"},
        DeviceSuite{"MouseEveryVariant", DEVICE_MOUSE_SIM_TESTS_PATH, "*"},
        DeviceSuite{"Keyboard", DEVICE_KEYBOARD_TESTS_PATH, "Dev816ApplyTest.*"},
        // pexonctl devices and apply end to end, including the mouse pulled out mid-apply.
        DeviceSuite{"Pexonctl", DEVICE_CLI_TESTS_PATH, "*"}),
    [](const ::testing::TestParamInfo<DeviceSuite>& suite) { return std::string(suite.param.name); });

// The same apply leaves the same trace whichever build carried it.
TEST_F(HidrawKernelTest, AnApplysTraceIsTheVirtualBuilds) {
    test::TempFolder program{"hidfuse-program"};
    fs::copy(PEXON_TEST_DATA, program.Path(), fs::copy_options::recursive);
    test::SetConfigValue(program / "Cfg.ini", "Debug", "1");
    test::TempFolder virtualDevices{"hidfuse-virtual"};
    test::TempFolder virtualHome{"hidfuse-home-v"};
    test::TempFolder kernelHome{"hidfuse-home-k"};
    const fs::path virtualTrace = m_files / "virtual.trace";
    const fs::path kernelTrace = m_files / "kernel.trace";
    // Each run starts from a data folder and devices of its own, both new.
    auto environment = [&](const char* library, const fs::path& devices, const fs::path& home, const fs::path& trace) {
        return "PEXON_PROGRAM_DIR=" + Quoted(program.Path().string()) + " PEXON_HIDPORT=" + Quoted(library) +
               " PEXON_SIM_DIR=" + Quoted(devices.string()) + " XDG_DATA_HOME=" + Quoted(home.string()) +
               " XDG_DESKTOP_DIR=" + Quoted(home.string()) + " XDG_CURRENT_DESKTOP= PEXON_HID_TRACE=" +
               Quoted(trace.string());
    };
    const std::string apply = Quoted(PEXONCTL_PATH) + " apply --family all";

    const test::CommandRun direct = test::RunCommand(
        environment(HIDPORT_SIM_LIBRARY, virtualDevices.Path(), virtualHome.Path(), virtualTrace) + " " + apply +
        " 2>/dev/null");
    ASSERT_EQ(direct.exitCode, 0);
    ASSERT_EQ(direct.out, "mouse: applied\nkeyboard: applied\npad: applied\n");

    const Outcome kernel = UnderHidfuse(m_served.Path(), apply,
                                        environment(HIDPORT_LIBRARY, m_served.Path(), kernelHome.Path(), kernelTrace));
    ASSERT_EQ(kernel.exitCode, 0) << kernel.err;
    EXPECT_EQ(kernel.out, "mouse: applied\nkeyboard: applied\npad: applied\n");
    EXPECT_GT(ExchangesServed(kernel.err), 0) << kernel.err;

    const std::string expected = test::ReadText(virtualTrace);
    for (const char* device : {"1209:0001 SET", "1209:0002 SET", "1209:0003 SET"})
        EXPECT_NE(expected.find(device), std::string::npos) << device;
    EXPECT_EQ(test::ReadText(kernelTrace), expected);
}

}  // namespace
}  // namespace pexon
