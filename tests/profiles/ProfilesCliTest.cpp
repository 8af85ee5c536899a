// pexonctl profiles, run as a user would: a copy of the reference program folder, a fresh
// data folder, and the commands one after the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "macro/MacroFiles.h"
#include "macro/MacroRecord.h"
#include "profiles/ProfileStore.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::CommandRun;

// Each test gets its own copy of the reference program folder, an empty data home and a scratch
// folder for exported files; all three exist before SetUp runs because the members build them.
class ProfilesCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The recursive option brings the program folder's subfolders along with its top-level
        // files.
        fs::copy(PEXON_TEST_DATA, m_program.Path(), fs::copy_options::recursive);
        ::setenv("PEXON_PROGRAM_DIR", m_program.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
    }

    // The caller quotes any paths in args itself. Stderr goes to a file in the data home, and each
    // run overwrites that file, so Stderr() shows only the latest run's messages.
    CommandRun Pexonctl(const std::string& args) {
        return test::RunCommand(std::string("'") + PEXONCTL_PATH + "' profiles " + args + " 2>'" +
                                (m_home / "stderr.txt").string() + "'");
    }

    std::string Stderr() {
        const std::vector<uint8_t> bytes = test::ReadBytes(m_home / "stderr.txt");
        return {bytes.begin(), bytes.end()};
    }

    // The data folder is the one that got pro.dct.
    fs::path DataFolder() {
        // The whole home tree is searched because pexonctl picks the data folder's place under
        // XDG_DATA_HOME. Before the first command there is no pro.dct, and the empty path comes
        // back.
        for (const auto& e : fs::recursive_directory_iterator(m_home.Path())) {
            if (e.path().filename() == "pro.dct") return e.path().parent_path();
        }
        return {};
    }

    // Set through PEXON_PROGRAM_DIR in SetUp, so pexonctl reads the copied catalogue rather than
    // the source tree's.
    test::TempFolder m_program{"cli-program"};
    test::TempFolder m_home{"cli-home"};
    // The .bk files are kept out of the data home, so DataFolder's search never meets them.
    test::TempFolder m_files{"cli-files"};
};

TEST_F(ProfilesCli, ExportImportAndShowKeepTheTargetsIdentityAndAddMacrosOnce) {
    // A fresh data folder: two profiles made and stored, the first current.
    CommandRun list = Pexonctl("list");
    // On failure the message includes what pexonctl wrote to stderr.
    ASSERT_EQ(list.exitCode, 0) << Stderr();
    const json profiles = json::parse(list.out);
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0]["index"], 0);
    EXPECT_TRUE(profiles[0]["current"].get<bool>());
    EXPECT_FALSE(profiles[1]["current"].get<bool>());
    // The ids are kept so the checks after the import can tell the target kept its own identity.
    const uint32_t firstId = profiles[0]["profileId"];
    const uint32_t secondId = profiles[1]["profileId"];
    const std::string secondName = profiles[1]["name"];
    const fs::path data = DataFolder();
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(fs::file_size(data / "pro.dct"), 896640u);

    // A macro in the library, run by a key of the first profile.
    MacroRecord burst = NewMacroRecord(u"Burst", 0x0ABCDE);
    SetMacroEventAt(burst, 0, MacroEvent{0x41, 1, 10});
    // WriteMacroFile returns false when the write succeeds.
    ASSERT_FALSE(WriteMacroFile(data / "Mac" / "Burst.mck", burst));
    {
        // The block ends the store's life before the next pexonctl run reads the same file.
        CProfileStore store(data);
        ASSERT_EQ(store.LoadProfiles(), 2u);
        Profile& first = *store.FindById(firstId);
        // Key 7 runs a macro, and its id is the one written into Burst.mck, so the export carries
        // that macro.
        first.kb.keys[7].funid = MakeFunid(kKindMacro, 0);
        first.kb.keys[7].dwMacroId = 0x0ABCDE;
        first.ms.dpi[0].x = 4321;
        ASSERT_TRUE(store.SaveProfiles());
    }

    const fs::path bk = m_files / "first.bk";
    ASSERT_EQ(Pexonctl("export " + std::to_string(firstId) + " '" + bk.string() + "'").exitCode, 0);
    ASSERT_EQ(fs::file_size(bk), 38228u);

    char hexId[16];
    // The hex spelling tests that the id parser takes a 0x prefix. Sixteen bytes hold "0x", up to
    // eight hex digits and the terminator.
    std::snprintf(hexId, sizeof hexId, "0x%x", secondId);
    ASSERT_EQ(Pexonctl("import '" + bk.string() + "' --into " + hexId).exitCode, 0);

    const CommandRun show = Pexonctl(std::string("show ") + hexId);
    ASSERT_EQ(show.exitCode, 0);
    const json shown = json::parse(show.out);
    // The id and name stay the second profile's own, while the settings checked below came from
    // the first.
    EXPECT_EQ(shown["header"]["profileId"], secondId);
    EXPECT_EQ(shown["header"]["name"], secondName);
    EXPECT_EQ(shown["header"]["magic"], 0xFCFB7795u);
    EXPECT_FALSE(shown["current"].get<bool>());
    EXPECT_EQ(shown["mouse"]["dpiLevels"][0]["x"], 4321);
    const json& key = shown["keyboard"]["keys"][7];
    EXPECT_EQ(key["kind"], 5);
    EXPECT_EQ(key["macroId"], 0x0ABCDE);  // the library's own Burst, not a second copy
    EXPECT_EQ(shown["keyboard"]["keys"].size(), 150u);
    EXPECT_TRUE(key["fn"].contains("macroId"));
    EXPECT_EQ(shown["keyboard"]["groupColours"].size(), 15u);
    EXPECT_EQ(shown["keyboard"]["groupColours"][0].size(), 150u);
    EXPECT_EQ(shown["keyboard"]["ledModes"].size(), 18u);
    EXPECT_EQ(shown["keyboard"]["gestures"].size(), 7u);
    EXPECT_EQ(shown["mouse"]["keys"].size(), 3u);
    EXPECT_EQ(shown["mouse"]["keys"][2].size(), 21u);
    EXPECT_EQ(shown["mouse"]["ledModes"].size(), 14u);
    EXPECT_EQ(shown["pad"]["ledModes"].size(), 11u);

    // Only Burst.mck is expected: the import matched the carried macro to the library's and wrote
    // no second file.
    size_t macroFiles = 0;
    for (const auto& e : fs::recursive_directory_iterator(data / "Mac")) macroFiles += e.is_regular_file();
    EXPECT_EQ(macroFiles, 1u);

    // Both profiles are still there and the first is still current.
    const json after = json::parse(Pexonctl("list").out);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]["profileId"], firstId);
    EXPECT_TRUE(after[0]["current"].get<bool>());
}

// The profile is edited directly, as before, but this time on mouse key mode 1, button 5.
TEST_F(ProfilesCli, ImportIntoANewLibraryAddsTheCarriedMacro) {
    ASSERT_EQ(Pexonctl("list").exitCode, 0);
    const fs::path data = DataFolder();
    MacroRecord combo = NewMacroRecord(u"Combo", 0x012345);
    SetMacroEventAt(combo, 0, MacroEvent{0x42, 1, 10});
    ASSERT_FALSE(WriteMacroFile(data / "Mac" / "Combo.mck", combo));
    uint32_t firstId = 0;
    {
        CProfileStore store(data);
        store.LoadProfiles();
        Profile& first = *store.ProfileAt(0);
        firstId = first.profileId;
        first.ms.keys[1][4].funid = MakeFunid(kKindMacro, 0);
        first.ms.keys[1][4].dwMacroId = 0x012345;
        store.SaveProfiles();
    }
    const fs::path bk = m_files / "combo.bk";
    ASSERT_EQ(Pexonctl("export " + std::to_string(firstId) + " '" + bk.string() + "'").exitCode, 0);

    // Another computer: an empty library. Import goes into the current profile.
    fs::remove_all(data / "Mac");
    // With no --into, the import goes into the current profile, which a fresh data folder makes
    // profile 0.
    ASSERT_EQ(Pexonctl("import '" + bk.string() + "'").exitCode, 0);
    const json shown = json::parse(Pexonctl("show " + std::to_string(firstId)).out);
    const uint32_t newId = shown["mouse"]["keys"][1][4]["macroId"];
    // The library had no macro with the old id, so the import gave the carried macro a new id. The
    // file below must hold that same id.
    EXPECT_NE(newId, 0x012345u);
    ASSERT_TRUE(fs::exists(data / "Mac" / "Combo.mck"));
    std::vector<uint8_t> file = test::ReadBytes(data / "Mac" / "Combo.mck");
    ASSERT_EQ(file.size(), 834u);
    // The size is checked first, so the fixed 834-byte span always covers the whole file.
    const MacroRecord stored = DecodeMacroFile(std::span<const uint8_t, 834>(file.data(), 834));
    EXPECT_EQ(stored.dwMacroId, newId);
}

// Exit code 2 is used for a command line that cannot be parsed; exit code 1 for a well-formed
// command that fails.
TEST_F(ProfilesCli, BadArgumentsAndBadFilesFail) {
    EXPECT_EQ(Pexonctl("").exitCode, 2);
    EXPECT_EQ(Pexonctl("show").exitCode, 2);
    EXPECT_EQ(Pexonctl("show 12abc").exitCode, 2);
    EXPECT_EQ(Pexonctl("show 0x").exitCode, 2);
    // --onto is not an option that import knows.
    EXPECT_EQ(Pexonctl("import a.bk --onto 5").exitCode, 2);
    EXPECT_EQ(Pexonctl("show 1").exitCode, 1);  // no such profile

    const fs::path bad = m_files / "bad.bk";
    // A hundred bytes of 0x11 stand in for a file that is not an exported profile.
    test::WriteBytes(bad, std::vector<uint8_t>(100, 0x11));
    EXPECT_EQ(Pexonctl("import '" + bad.string() + "'").exitCode, 1);
    EXPECT_NE(Stderr().find("This is not a valid profile"), std::string::npos);
}

}  // namespace
}  // namespace pexon
