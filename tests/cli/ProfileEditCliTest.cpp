// pexonctl profiles add, rename, delete and select with the profile store's limits, and the
// messages of failed files with their path and the system's reason.
#include <string>

#include "tests/cli/CliFixture.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ProfileEditCli : public CliFixture {
protected:
    json List() { return Json(Pexonctl("profiles list")); }
    static std::string Id(const json& entry) { return std::to_string(entry["profileId"].get<uint32_t>()); }
};

TEST_F(ProfileEditCli, AddRenameSelectDelete) {
    ASSERT_EQ(List().size(), 2u);
    CliRun run = Pexonctl("profiles add \"Night shift\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    json list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]["name"], "Night shift");
    EXPECT_TRUE(list[2]["current"].get<bool>()) << "a new profile becomes current";
    EXPECT_EQ(run.out, "added " + Id(list[2]) + " \"Night shift\", now current\n");

    run = Pexonctl("profiles rename " + Id(list[0]) + " \"Day shift\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(List()[0]["name"], "Day shift");
    // A longer name is refused, not cut: the list never shows another name than the one given.
    run = Pexonctl("profiles rename " + Id(list[0]) + " \"A name longer than nineteen\"");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: a profile name holds at most 19 characters\n");
    EXPECT_EQ(List()[0]["name"], "Day shift");

    ASSERT_EQ(Pexonctl("profiles select " + Id(list[1])).exitCode, 0);
    EXPECT_TRUE(List()[1]["current"].get<bool>());

    // Deleting the current profile makes the first one current.
    run = Pexonctl("profiles delete " + Id(list[1]));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0]["current"].get<bool>());
    EXPECT_EQ(list[1]["name"], "Night shift");
}

TEST_F(ProfileEditCli, TheStoresLimitsAreRefusedInTheProgramsWords) {
    ASSERT_EQ(List().size(), 2u);
    const std::vector<uint8_t> before = ReadBytes(DataFolder() / "pro.dct");
    CliRun run = Pexonctl("profiles add \"\"");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: A profile name cannot be empty.\n");
    run = Pexonctl("profiles rename " + Id(List()[0]) + " \"\"");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: A profile name cannot be empty.\n");
    EXPECT_EQ(ReadBytes(DataFolder() / "pro.dct"), before);

    for (int i = 3; i <= 30; ++i) ASSERT_EQ(Pexonctl("profiles add P" + std::to_string(i)).exitCode, 0) << i;
    ASSERT_EQ(List().size(), 30u);
    run = Pexonctl("profiles add P31");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: No more profiles can be added.\n");
    EXPECT_EQ(List().size(), 30u);

    run = Pexonctl("profiles select 12345");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no profile with id 12345"), std::string::npos);
}

// As when the program opens, a data folder left with fewer than two profiles gets new ones
// up to two, so there is always a profile to delete down to.
TEST_F(ProfileEditCli, ADataFolderLeftWithOneProfileIsToppedUpToTwo) {
    const json list = List();
    ASSERT_EQ(Pexonctl("profiles delete " + Id(list[1])).exitCode, 0);
    const json after = List();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]["profileId"], list[0]["profileId"]);
    EXPECT_NE(after[1]["profileId"], list[1]["profileId"]);
}

// The program's own text, then the path and the system's reason.
TEST_F(ProfileEditCli, FailedFilesNameThePathAndTheReason) {
    const std::string id = Id(List()[0]);
    const fs::path missing = m_files / "missing.bk";
    CliRun run = Pexonctl("profiles import " + Quoted(missing.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: Open profile failed\npexonctl: " + missing.string() + ": No such file or directory\n");

    const fs::path empty = m_files / "empty.bk";
    WriteBytes(empty, {});
    run = Pexonctl("profiles import " + Quoted(empty.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: Open profile failed.\npexonctl: " + empty.string() + ": the file is empty\n");

    const fs::path nowhere = m_files / "no-folder" / "out.bk";
    run = Pexonctl("profiles export " + id + " " + Quoted(nowhere.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: Create profile failed.\npexonctl: " + nowhere.string() + ": No such file or directory\n");

    // The macro library's own words, then the file and the reason.
    const fs::path noMacro = m_files / "missing.mck";
    run = Pexonctl("macros import " + Quoted(noMacro.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("pexonctl: " + noMacro.string() + ": No such file or directory\n"), std::string::npos) << run.err;

    run = Pexonctl("profiles export " + id + " " + Quoted(m_files.Path().string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(m_files.Path().string() + ": Is a directory"), std::string::npos) << run.err;
}

// A file-size limit below pro.dct's size makes its write fail, whoever runs the test (the
// shell ignores the limit's signal, so the write returns the error).
TEST_F(ProfileEditCli, AProfileStoreThatCannotBeWrittenFailsWithItsReason) {
    ASSERT_EQ(List().size(), 2u);
    const std::vector<uint8_t> before = ReadBytes(DataFolder() / "pro.dct");
    const std::vector<uint8_t> curid = ReadBytes(DataFolder() / "curid.dct");
    const fs::path errFile = m_files / "limited.txt";
    const CommandRun run = RunCommand("trap '' XFSZ; ulimit -f 64; " + Quoted(PEXONCTL_PATH) + " profiles add Work 2>" +
                                      Quoted(errFile.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadText(errFile), "pexonctl: cannot store the profiles in " + (DataFolder() / "pro.dct").string() +
                                     ": File too large\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(DataFolder() / "pro.dct"), before) << "the old file stays whole";
    EXPECT_EQ(ReadBytes(DataFolder() / "curid.dct"), curid) << "curid.dct only follows a stored pro.dct";
    EXPECT_EQ(List().size(), 2u);
}

// Import without --into replaces the current profile's settings and says so.
TEST_F(ProfileEditCli, ImportSaysWhichProfileItReplaced) {
    const json list = List();
    const fs::path bk = m_files / "second.bk";
    ASSERT_EQ(Pexonctl("profiles export " + Id(list[1]) + " " + Quoted(bk.string())).exitCode, 0);
    const CliRun run = Pexonctl("profiles import " + Quoted(bk.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "imported " + bk.string() + " into " + Id(list[0]) + " \"Profile 1\": its settings replaced, its id and name kept\n");
}

}  // namespace
}  // namespace pexon::test
