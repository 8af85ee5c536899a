// An executable in a build tree finds the build's program folder; installed ones are left
// alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/BuildTreeFolder.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteText;

// Each case lays out a fresh tree and expects the program folder only when CMakeCache.txt is at
// the top, program/ holds Cfg.ini in any letter case, and the executable's own folder holds no
// Cfg.ini.
TEST(BuildTreeFolder, OnlyABuildTreeWithoutACatalogueBesideTheExecutableLeadsToItsProgramFolder) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // below the top folder
        const char* executableFolder;
        const char* expected;  // below the top folder, or null
    };
    // The last case shows that a program folder without the catalogue does not count, and the
    // fourth that an installed layout without CMakeCache.txt is left alone.
    const Case cases[] = {
        {"build tree", {"CMakeCache.txt", "program/Cfg.ini"}, "bin", "program"},
        {"catalogue named in lower case", {"CMakeCache.txt", "program/cfg.ini"}, "bin", "program"},
        {"a catalogue beside the executable wins", {"CMakeCache.txt", "program/Cfg.ini", "bin/Cfg.ini"}, "bin", nullptr},
        {"installed program folder", {"lib/pexon/Cfg.ini"}, "lib/pexon", nullptr},
        {"not a build tree", {"program/Cfg.ini"}, "bin", nullptr},
        {"build tree without its program folder laid out", {"CMakeCache.txt", "program/text.xml"}, "bin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new TempFolder for each case keeps one case's files from being seen by the next.
        TempFolder top("buildtree");
        fs::create_directories(top / c.executableFolder);
        for (const char* file : c.files) WriteText(top / file, "x");
        const std::optional<fs::path> found = BuildTreeProgramFolder(top / c.executableFolder);
        if (c.expected == nullptr) {
            // gtest streams the message only when the assertion fails, so found is dereferenced
            // only when it holds a path, and the message shows the path that was found.
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            EXPECT_EQ(found, top / c.expected);
        }
    }
}

// UseBuildTreeProgramFolder sets PEXON_PROGRAM_DIR, so the fixture saves the variable first and
// restores it afterwards, or unsets it if it was not set before.
class ProgramDirVariable : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive a
        // later setenv.
        if (const char* v = std::getenv("PEXON_PROGRAM_DIR")) m_saved = v;
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv("PEXON_PROGRAM_DIR", m_saved->c_str(), 1);
        } else {
            ::unsetenv("PEXON_PROGRAM_DIR");
        }
    }
    std::optional<std::string> m_saved;
};

TEST_F(ProgramDirVariable, ANamedProgramFolderIsKept) {
    ::setenv("PEXON_PROGRAM_DIR", "/somewhere/else", 1);
    // A variable that is already set wins: nothing is returned and its value is left as it was.
    EXPECT_FALSE(UseBuildTreeProgramFolder().has_value());
    EXPECT_STREQ(std::getenv("PEXON_PROGRAM_DIR"), "/somewhere/else");
}

TEST_F(ProgramDirVariable, ThisTestFromTheBuildTreeIsPointedAtTheBuildsProgramFolder) {
    ::unsetenv("PEXON_PROGRAM_DIR");
    // The test runs from <build>/bin; the build's program folder holds the reference catalogue.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // Skipping rather than failing lets the test run before the program folder has been built.
    if (!fs::exists(build / "program" / "Cfg.ini")) GTEST_SKIP() << "the program folder is not built";
    const std::optional<fs::path> set = UseBuildTreeProgramFolder();
    ASSERT_EQ(set, build / "program");
    // The folder is both returned and exported in the variable, and the next line checks that the
    // two agree.
    ASSERT_NE(std::getenv("PEXON_PROGRAM_DIR"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("PEXON_PROGRAM_DIR")), build / "program");
}

}  // namespace
}  // namespace pexon
