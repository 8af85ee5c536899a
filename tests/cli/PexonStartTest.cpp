// The pexon program started as a user starts it: --version and --help without a display, and a
// start that cannot open its window ending with the reason and exit code 1.
#include <string>

#include "tests/cli/CliFixture.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;

class PexonStart : public CliFixture {
protected:
    CliRun Pexon(const std::string& args) { return Run(PEXON_PATH, args); }
};

TEST_F(PexonStart, VersionAndHelpNeedNoDisplay) {
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const CliRun version = Pexon("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("pexon ", 0), 0u) << version.out;
    const CliRun help = Pexon("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: pexon"), std::string::npos);
}

TEST_F(PexonStart, AMissingSkinPackEndsWithItsReason) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CliRun run = Pexon("");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("pexon: no skin pack: cannot open " + (m_program / "skins" / "mak.skn").string() +
                           ": No such file or directory"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(DataFolder())) << "it ends before the data folder";
}

}  // namespace
}  // namespace pexon::test
