// The running processes: from a folder laid out like /proc, and from the real /proc with this
// test process in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/ProcessList.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteText;

const RunningProcess* FindPid(const std::vector<RunningProcess>& processes, int pid) {
    const auto it = std::find_if(processes.begin(), processes.end(), [pid](const auto& p) { return p.pid == pid; });
    return it == processes.end() ? nullptr : &*it;
}

TEST(ProcessList, CommandBaseNameSplitsOnBothKindsOfSlash) {
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"/usr/bin/firefox-esr", u"firefox-esr"},
        {"C:\\Games\\Shooter\\game.exe", u"game.exe"},
        {"Z:/mixed\\path/launcher.exe", u"launcher.exe"},
        {"plain", u"plain"},
        {"/ends/with/", u""},
        {"", u""},
    };
    for (const auto& [argv0, expected] : cases) {
        SCOPED_TRACE(argv0);
        EXPECT_EQ(CommandBaseName(argv0), expected);
    }
}

// A folder laid out like /proc: one sub-folder per process with the files the reader uses.
class FakeProcTest : public ::testing::Test {
protected:
    void AddProcess(const std::string& pid, std::string_view comm, std::string_view cmdline,
                    const std::string& exeTarget) {
        const fs::path folder = m_proc / pid;
        fs::create_directories(folder);
        WriteText(folder / "comm", comm);
        WriteText(folder / "cmdline", cmdline);
        if (!exeTarget.empty()) fs::create_symlink(exeTarget, folder / "exe");
    }

    TempFolder m_proc{"proc"};
};

TEST_F(FakeProcTest, EachProcessComesWithItsThreeNames) {
    using namespace std::string_view_literals;
    AddProcess("101", "game.exe\n", "C:\\Games\\Shooter\\game.exe\0-windowed\0"sv, "/usr/lib/wine/wine64-preloader");
    AddProcess("102", "firefox-esr\n", "/usr/lib/firefox-esr/firefox-esr\0"sv, "/usr/lib/firefox-esr/firefox-esr");
    // Another user's process: its exe link cannot be read.
    AddProcess("103", "sshd\n", "sshd: admin [priv]\0"sv, "");
    // A program replaced on disk while it runs.
    AddProcess("104", "editor\n", "./editor\0"sv, "/opt/editor/editor (deleted)");
    // Names that are not valid UTF-8 still come through, marked.
    AddProcess("105", "caf\xC3\xA9\n", "/opt/x/caf\xE9\0"sv, "");
    // Kernel threads have no command line; folders that are not processes are skipped.
    AddProcess("2", "kthreadd\n", "", "");
    fs::create_directories(m_proc / "self");
    fs::create_directories(m_proc / "12a");
    WriteText(m_proc / "uptime", "1.0 2.0\n");

    const std::vector<RunningProcess> processes = ProcProcessSource(m_proc.Path()).RunningProcesses();
    ASSERT_EQ(processes.size(), 5u);
    struct Expected {
        int pid;
        std::u16string_view processName, executableName, commandName;
    };
    const Expected expected[] = {
        {101, u"game.exe", u"wine64-preloader", u"game.exe"},
        {102, u"firefox-esr", u"firefox-esr", u"firefox-esr"},
        {103, u"sshd", u"", u"sshd: admin [priv]"},
        {104, u"editor", u"editor", u"editor"},
        {105, u"caf\u00E9", u"", u"caf\uFFFD"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pid);
        const RunningProcess* p = FindPid(processes, e.pid);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->processName, e.processName);
        EXPECT_EQ(p->executableName, e.executableName);
        EXPECT_EQ(p->commandName, e.commandName);
    }
}

TEST_F(FakeProcTest, AMissingFolderGivesNoProcesses) {
    EXPECT_TRUE(ProcProcessSource(m_proc / "gone").RunningProcesses().empty());
}

TEST(ProcessList, TheRealProcListsThisTestProcess) {
    const std::vector<RunningProcess> processes = ProcProcessSource().RunningProcesses();
    const RunningProcess* self = FindPid(processes, ::getpid());
    ASSERT_NE(self, nullptr);
    const std::string exe = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(self->executableName, Utf8ToUtf16(exe));
    EXPECT_EQ(self->commandName, Utf8ToUtf16(exe));  // started by its path
    EXPECT_EQ(self->processName, Utf8ToUtf16(exe.substr(0, 15)));
}

}  // namespace
}  // namespace pexon
