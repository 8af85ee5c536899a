// What a newcomer meets first: a program folder that is not there, --version and --help,
// and wrong arguments named by what was wrong.
#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "tests/cli/CliFixture.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;

using CliConventions = CliFixture;

// Counts newline characters, so a message ending in one newline counts as one line.
size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// fs::is_empty throws for a folder that does not exist rather than returning false.
bool IsEmptyFolder(const fs::path& folder) { return fs::is_empty(folder); }

// Every command that needs the catalogue says once where it looked and how to name another
// folder, ends with 1 and writes nothing: no pro.dct, no macro folder, no data folder.
TEST_F(CliConventions, WithoutAProgramFolderEveryCommandSaysWhereItLookedAndWritesNothing) {
    // missing is never created and empty holds no Cfg.ini, so the two cases produce the two
    // different messages below.
    const fs::path missing = m_files / "no-such-folder";
    const fs::path empty = m_files / "empty";
    fs::create_directory(empty);
    struct Case {
        fs::path folder;
        std::string said;
    };
    const Case folders[] = {
        {missing, "pexonctl: the program folder " + missing.string() +
                      " does not exist (named by PEXON_PROGRAM_DIR); set PEXON_PROGRAM_DIR to the program folder\n"},
        {empty, "pexonctl: no Cfg.ini in " + empty.string() + " (named by PEXON_PROGRAM_DIR); set PEXON_PROGRAM_DIR to the program folder\n"},
    };
    // Each of these commands needs the catalogue, including those that would write a profile, a
    // macro or a device setting.
    const char* commands[] = {"catalogue",           "catalogue --summary", "profiles list", "profiles add Work",
                              "macros list",         "devices",             "apply",         "set dpi 1 800",
                              "watch --count 1"};
    for (const Case& c : folders) {
        ::setenv("PEXON_PROGRAM_DIR", c.folder.c_str(), 1);
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(command) + " in " + c.folder.string());
            const CliRun run = Pexonctl(command);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.said);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(IsEmptyFolder(m_home.Path())) << "the data folder stays untouched";
        }
    }
}

// An executable with no Cfg.ini beside it, outside a build tree, and no PEXON_PROGRAM_DIR.
TEST_F(CliConventions, AnExecutableWithoutItsProgramFolderNamesItsOwnFolder) {
    // A copy of the executable alone in a new folder, so no Cfg.ini sits beside it.
    const fs::path alone = m_files / "bin";
    fs::create_directory(alone);
    fs::copy_file(PEXONCTL_PATH, alone / "pexonctl");
    ::unsetenv("PEXON_PROGRAM_DIR");
    const CliRun run = Run((alone / "pexonctl").string(), "profiles list");
    EXPECT_EQ(run.exitCode, 1);
    // No variable names the folder here, so the message leaves out the (named by
    // PEXON_PROGRAM_DIR) part.
    EXPECT_EQ(run.err, "pexonctl: no Cfg.ini in " + alone.string() + "; set PEXON_PROGRAM_DIR to the program folder\n");
    EXPECT_TRUE(IsEmptyFolder(m_home.Path()));
}

// Without the HID library the device list still prints (library null) and says where it looked.
TEST_F(CliConventions, AMissingHidLibraryIsNamedNotACrash) {
    // The library path points at a file that does not exist.
    const fs::path missing = m_files / "libhidport-missing.so";
    ::setenv("PEXON_HIDPORT", missing.c_str(), 1);
    const CliRun run = Pexonctl("devices");
    // The command ends with 1 yet still prints the catalogue's device list as JSON.
    EXPECT_EQ(run.exitCode, 1);
    // Parsing without exceptions yields a discarded value for output that is not JSON, and the
    // ASSERT then reports the raw text.
    const nlohmann::json listed = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(listed.is_discarded()) << run.out;
    EXPECT_TRUE(listed["library"].is_null());
    EXPECT_EQ(listed["devices"].size(), 3u);
    EXPECT_EQ(listed["devices"][0]["vendorId"], 0x1209);
    EXPECT_EQ(run.err, "pexonctl: the HID library " + missing.string() + " (named by PEXON_HIDPORT) could not be loaded\n");
}

TEST_F(CliConventions, VersionAndHelpGoToStandardOutputWithExitCodeZero) {
    // Three dot-separated numbers and a newline, matched against the whole rest of the output.
    const std::regex version(R"(\d+\.\d+\.\d+\n)");
    for (const auto& [program, name] : {std::pair{PEXONCTL_PATH, "pexonctl"}, std::pair{VEXASIM_PATH, "vexasim"}}) {
        SCOPED_TRACE(name);
        const CliRun shown = Run(program, "--version");
        EXPECT_EQ(shown.exitCode, 0);
        // rfind at position 0 returns 0 only when the output starts with the program name and a
        // blank.
        ASSERT_EQ(shown.out.rfind(std::string(name) + " ", 0), 0u) << shown.out;
        EXPECT_TRUE(std::regex_match(shown.out.substr(std::string(name).size() + 1), version)) << shown.out;
        const CliRun help = Run(program, "--help");
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("usage: " + std::string(name)), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
    // Each sub-command's own help.
    for (const char* command : {"set --help", "apply --help", "profiles --help", "watch --help"}) {
        const CliRun help = Pexonctl(command);
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find("usage: pexonctl"), std::string::npos) << command;
    }
}

// Argument errors end with 2, unlike the 1 of a command that ran and failed.
TEST_F(CliConventions, AWrongArgumentIsNamedInOneLine) {
    struct Case {
        bool vexasim;
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {false, "frobnicate", "unknown command 'frobnicate'"},
        {false, "apply --family trackball", "unknown device 'trackball'"},
        {false, "apply --profile abc", "invalid id 'abc'"},
        {false, "apply --flags 0x10", "invalid flags '0x10'"},
        {false, "apply --flags keys,lights", "invalid flags 'keys,lights'"},
        {false, "apply --now", "unknown argument '--now'"},
        {false, "profiles show abc", "invalid id 'abc'"},
        {false, "profiles rename 0x12z Work", "invalid id '0x12z'"},
        {false, "profiles frob", "unknown sub-command 'frob'"},
        {false, "set --profile x dpi 1 800", "invalid id 'x'"},
        {false, "watch --count many", "invalid count 'many'"},
        {true, "plug trackball", "unknown device 'trackball'"},
        {true, "fail mouse lots", "invalid number 'lots'"},
        {true, "jump mouse", "unknown command 'jump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = c.vexasim ? Vexasim(c.args) : Pexonctl(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // At most two lines are allowed, so printing the whole usage text would fail this check.
        EXPECT_LE(Lines(run.err), 2u) << "named, not the whole usage:\n" << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// watch tells what the mouse reported in the words of its notice, not as a raw code.
TEST_F(CliConventions, WatchSaysWhatTheMouseReportedInWords) {
    // The simulated devices start from their reset state.
    ASSERT_EQ(Vexasim("reset").exitCode, 0);
    const fs::path out = m_files / "watch.txt";
    CommandRun watch;
    // watch blocks until it has seen one notice, so it runs on its own thread. Its output goes to
    // a file that the test polls.
    std::thread running([&] {
        watch = RunCommand(Quoted(PEXONCTL_PATH) + " watch --count 1 >" + Quoted(out.string()) + " 2>/dev/null");
    });
    // The mouse is found (and its notifications read) before the button is pressed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop also ends at the 30 s deadline, so a watch that never finds the mouse makes the
    // checks fail rather than stalling the poll.
    while (ReadText(out).find("device mouse found") == std::string::npos && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Vexasim("press mouse dpi-up").exitCode, 0);
    // With --count 1, watch exits after the one notice the press causes.
    running.join();
    EXPECT_EQ(watch.exitCode, 0);
    const std::string said = ReadText(out);
    // The leading newline places the notice at the start of its own line.
    EXPECT_NE(said.find("\nmouse: DPI level 2 (X 1600, Y 1600)"), std::string::npos) << said;
    // No raw notify code appears in the output.
    EXPECT_EQ(said.find("notify"), std::string::npos) << said;
}

}  // namespace
}  // namespace pexon::test
