// Two real starts of the program, as a user double-clicks it twice: the second finds the
// first, hands it the activation and ends; the first brings its window forward and runs on.
#include "AppTestFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace pexon::test {
namespace {

class SecondStartTest : public AppTestFolder {
protected:
    void TearDown() override {
        if (m_first > 0) {
            ::kill(m_first, SIGKILL);
            ::waitpid(m_first, nullptr, 0);
        }
        ::unsetenv("PEXON_SIM_DIR");
        AppTestFolder::TearDown();
    }

    // Starts the program with its log (standard error) in `log`.
    bool StartFirst(const fs::path& log) {
        // The main window needs the skin pack, and finds the virtual devices in a folder of
        // this test's own.
        fs::copy(fs::path(PEXON_TEST_PROGRAM) / "skins", m_program / "skins",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        fs::copy_file(fs::path(PEXON_TEST_PROGRAM) / "libhidport.so", m_program / "libhidport.so",
                      fs::copy_options::skip_existing);
        fs::create_directories(m_root / "sim");
        fs::permissions(m_root / "sim", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("PEXON_SIM_DIR", (m_root / "sim").c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(PEXON_PATH), nullptr};
        const int error = ::posix_spawn(&m_first, PEXON_PATH, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) m_first = -1;
        return error == 0;
    }

    bool FirstRunning() { return m_first > 0 && ::waitpid(m_first, nullptr, WNOHANG) == 0; }

    // The text `what` appears in `log` within a generous limit that only guards against a hang.
    static bool Appears(const fs::path& log, const std::string& what) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            if (ReadText(log).find(what) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    pid_t m_first = -1;
};

TEST_F(SecondStartTest, ASecondStartOfTheProgramActivatesTheFirstAndEnds) {
    const fs::path firstLog = m_root / "first.txt";
    const fs::path secondLog = m_root / "second.txt";
    ASSERT_TRUE(StartFirst(firstLog));
    ASSERT_TRUE(Appears(firstLog, "Main window open")) << ReadText(firstLog);

    // `timeout` turns a second start that never ends into a failure instead of a hang.
    const CommandRun second =
        RunCommand(std::string("timeout 60 '") + PEXON_PATH + "' 2>'" + secondLog.string() + "'");
    EXPECT_EQ(second.exitCode, 0) << ReadText(secondLog);
    EXPECT_NE(ReadText(secondLog).find("Mutex already exists"), std::string::npos) << ReadText(secondLog);
    EXPECT_EQ(ReadText(secondLog).find("Main window open"), std::string::npos) << "the second start shows nothing";

    EXPECT_TRUE(Appears(firstLog, "Show asked from the notification area or a second start")) << ReadText(firstLog);
    EXPECT_TRUE(FirstRunning());
}

}  // namespace
}  // namespace pexon::test
