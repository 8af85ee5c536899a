// Runs the built generator the way the build does, on a damaged catalogue.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "SkinTestSupport.h"

namespace pexon::skinpack {
namespace {

using test::ReadText;
using test::ReferenceData;
using test::ReplaceLine;
using test::TempFolder;
using test::WriteText;

// Runs the generator through the shell with stdout and stderr both sent to `output`. The result is
// its exit code, or -1 when it did not exit normally, for instance when killed by a signal.
// Arguments must already be quoted by the caller.
int RunSkinpack(const std::string& arguments, const std::filesystem::path& output) {
    const std::string command = std::string(SKINPACK_PATH) + " " + arguments + " >'" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SkinPackToolTest, DamagedCatalogueStopsTheBuildAndKeepsTheOldPack) {
    TempFolder folder("tool");
    // Mark5 gets three numbers where four are expected, so reading the catalogue must fail with
    // the x,y,width,height message checked below.
    WriteText(folder / "Cfg.ini", ReplaceLine(ReadText(ReferenceData("Cfg.ini")), "Mark5=", "Mark5=100,222,18"));
    WriteText(folder / "Led.ini", ReadText(ReferenceData("Led.ini")));
    WriteText(folder / "program/skins/main_nr.png", "the previous pack");

    const int rc = RunSkinpack("'" + (folder / "Cfg.ini").string() + "' '" + (folder / "Led.ini").string() + "' '" +
                           (folder / "program").string() + "'",
                       folder / "out.txt");
    EXPECT_EQ(rc, 1);
    EXPECT_NE(ReadText(folder / "out.txt").find("skinpack: Cfg.ini [SENSOR_1] Mark5: expected x,y,width,height"),
              std::string::npos)
        << ReadText(folder / "out.txt");
    EXPECT_EQ(ReadText(folder / "program/skins/main_nr.png"), "the previous pack");
    // Counting regular files under program shows nothing was written beside the old main_nr.png:
    // exactly one file must remain.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "program"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(SkinPackToolTest, WrongArgumentsShowTheUsage) {
    TempFolder folder("usage");
    // Exit status 2 marks a usage error, distinct from the 1 of a damaged catalogue.
    EXPECT_EQ(RunSkinpack("only-one-argument", folder / "out.txt"), 2);
    EXPECT_NE(ReadText(folder / "out.txt").find("usage: skinpack CFG_INI LED_INI PROGRAM_FOLDER"), std::string::npos);
}

}  // namespace
}  // namespace pexon::skinpack
