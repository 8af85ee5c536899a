/*
 * Checks the folder lookups of Folders.h with HOME set to a temporary folder and every other
 * variable they read cleared, so each result depends only on what the test sets. The tests show
 * that the data folder defaults to $HOME/.local/share and the desktop to $HOME/Desktop, and that
 * the user-dirs.dirs file overrides the desktop. They also show that environment variables win
 * over both, that the program folder is the executable's unless PEXON_PROGRAM_DIR names one, and
 * that files are found regardless of letter case.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace pexon {
namespace {

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("pexon-folders-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Every variable is saved and then unset, so values from the machine running the tests
        // cannot leak into the results.
        for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "PEXON_PROGRAM_DIR"}) {
            const char* old = std::getenv(v);
            // nullopt marks a variable that was not set, so TearDown unsets it rather than setting
            // it to an empty string.
            m_saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(v);
        }
        ::setenv("HOME", m_dir.c_str(), 1);
    }
    void TearDown() override {
        for (auto& [name, value] : m_saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1); else ::unsetenv(name.c_str());
        }
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(FoldersTest, UserFoldersFollowTheXdgRules) {
    EXPECT_EQ(LocalAppDataPath(), m_dir / ".local" / "share");
    EXPECT_EQ(DesktopPath(), m_dir / "Desktop");

    fs::create_directories(m_dir / ".config");
    // Written in the format of xdg-user-dirs-update; the $HOME in the value must be expanded to
    // m_dir for the check below to pass.
    std::ofstream(m_dir / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                           "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(DesktopPath(), m_dir / "Schreibtisch");

    ::setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    ::setenv("XDG_DESKTOP_DIR", "/tmp/desk", 1);
    // The variables are checked while user-dirs.dirs still exists, which shows that they take
    // precedence over the file.
    EXPECT_EQ(LocalAppDataPath(), fs::path("/tmp/data-home"));
    EXPECT_EQ(DesktopPath(), fs::path("/tmp/desk"));
}

TEST_F(FoldersTest, ProgramFolderIsTheExecutablesUnlessOverridden) {
    // Without the variable, the program folder is the one holding this test binary,
    // platform_tests.
    EXPECT_TRUE(fs::exists(ProgramFolderPath() / fs::path("platform_tests")));
    ::setenv("PEXON_PROGRAM_DIR", m_dir.c_str(), 1);
    EXPECT_EQ(ProgramFolderPath(), m_dir);
}

TEST_F(FoldersTest, FindsFilesIgnoringCase) {
    std::ofstream(m_dir / "Cfg.ini") << "[OPT]\n";
    EXPECT_EQ(FindFileNoCase(m_dir, "cfg.ini"), m_dir / "Cfg.ini");
    EXPECT_EQ(FindFileNoCase(m_dir, "Cfg.ini"), m_dir / "Cfg.ini");
    // A name that matches no file and a folder that does not exist both give nullopt.
    EXPECT_EQ(FindFileNoCase(m_dir, "Led.ini"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(m_dir / "missing", "cfg.ini"), std::nullopt);
}

}  // namespace
}  // namespace pexon
