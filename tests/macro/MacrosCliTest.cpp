// pexonctl macros, run as a user would: a copy of the reference program folder, a fresh data
// folder, and the commands one after the other.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "macro/MacroRecord.h"
#include "tests/support/RunCommand.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Exit code, standard output and standard error of one run; exitCode stays -1 until a run fills
// it.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the parent folders first, then writes the 834 encoded bytes.
void WriteMck(const fs::path& path, const MacroRecord& record) {
    fs::create_directories(path.parent_path());
    const MacroBytes bytes = EncodeMacroFile(record);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class MacrosCli : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in the buffer itself, so tmpl then holds the new folder's name.
    // The reference program folder is copied in, and the two variables point the command at that
    // copy and at an empty data home, overwriting any values already set.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pexon-macros-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_top = tmpl;
        fs::copy(PEXON_TEST_DATA, m_top / "program", fs::copy_options::recursive);
        fs::create_directories(m_top / "home");
        ::setenv("PEXON_PROGRAM_DIR", (m_top / "program").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_top / "home").c_str(), 1);
    }
    // The error_code overload makes a failed removal pass silently instead of throwing.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_top, ec);
    }

    // The command runs through a shell, with paths in single quotes so spaces survive. Standard
    // error goes to a file, which is read back after the run.
    CliRun Pexonctl(const std::string& args) {
        const fs::path err = m_top / "stderr.txt";
        const test::CommandRun done =
            test::RunCommand(std::string("'") + PEXONCTL_PATH + "' macros " + args + " 2>'" + err.string() + "'");
        return {done.exitCode, done.out, ReadText(err)};
    }

    // The library is "Mac" in the data folder the first command made.
    fs::path MacroFolder() {
        // Takes the first folder under home, whatever name the command gave it; the path is empty
        // before any command has run.
        for (const auto& e : fs::directory_iterator(m_top / "home")) {
            if (e.is_directory()) return e.path() / "Mac";
        }
        return {};
    }

    // Switches MacroDir from 0 to 1 in the copied Cfg.ini, so later runs accept folders.
    void EnableFolders() {
        const fs::path cfg = m_top / "program" / "Cfg.ini";
        const std::string text = std::regex_replace(ReadText(cfg), std::regex("MacroDir=0"), "MacroDir=1");
        std::ofstream(cfg, std::ios::binary | std::ios::trunc) << text;
    }

    // A macro with one press of 'Q', 40 ms, and its release: two events.
    static MacroRecord Record(std::u16string_view name, uint32_t id) {
        MacroRecord r = NewMacroRecord(name, id);
        r.events[0] = MacroEvent{'Q', 1, 40};
        r.events[1] = MacroEvent{'Q', 0, 0};
        return r;
    }

    fs::path m_top;
};

// The label comes from the file name, not from szName inside the file, and the import gives the
// macro a new id in place of 0x77. show then finds it by exact name, by lowercase name, and by
// decimal or hex id, and export writes bytes equal to the library's own file.
TEST_F(MacrosCli, ImportListShowExport) {
    WriteMck(m_top / "files" / "Burst.mck", Record(u"inside name", 0x77));
    const CliRun imported = Pexonctl("import '" + (m_top / "files" / "Burst.mck").string() + "'");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const json added = json::parse(imported.out);
    const uint32_t id = added["id"];
    EXPECT_NE(id, 0x77u);
    EXPECT_EQ(added["name"], "Burst");
    EXPECT_EQ(added["folder"], "");

    const json list = json::parse(Pexonctl("list").out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], json({{"id", id}, {"name", "Burst"}, {"folder", ""}, {"events", 2}}));

    for (const std::string& which : {std::string("Burst"), std::string("burst"), std::to_string(id),
                                     "0x" + [id] {
                                         char hex[16];
                                         std::snprintf(hex, sizeof hex, "%x", id);
                                         return std::string(hex);
                                     }()}) {
        const CliRun shown = Pexonctl("show " + which);
        ASSERT_EQ(shown.exitCode, 0) << which << ": " << shown.err;
        const json record = json::parse(shown.out);
        EXPECT_EQ(record["dwMacroId"], id);
        EXPECT_EQ(record["dwMagicNumber"], kMacroMagic);
        EXPECT_EQ(record["szName"], "Burst");
        EXPECT_EQ(record["wLoopCount"], 1);
        // The raw fields, with the action in words beside them (the key's name comes from the
        // session's keyboard layout and is not compared here).
        json events = record["events"];
        for (json& e : events) e.erase("key");
        EXPECT_EQ(events, json::parse(R"([{"action":"press","wKey":81,"wDown":1,"dwDelay":40},
                                          {"action":"release","wKey":81,"wDown":0,"dwDelay":0}])"));
    }

    const CliRun exported = Pexonctl("export Burst '" + (m_top / "out.mck").string() + "'");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(ReadText(m_top / "out.mck"), ReadText(MacroFolder() / "Burst.mck"));
}

// Refused imports and lookups exit with 1 and say why on standard error, with nothing on standard
// output; a missing subcommand or argument exits with 2. The list still holds only the first
// import.
TEST_F(MacrosCli, FailuresGoToStandardErrorWithAnExitCode) {
    WriteMck(m_top / "files" / "Burst.mck", Record(u"b", 1));
    MacroRecord bad = Record(u"b", 1);
    bad.dwMagicNumber = 0;
    WriteMck(m_top / "files" / "bad.mck", bad);
    ASSERT_EQ(Pexonctl("import '" + (m_top / "files" / "Burst.mck").string() + "'").exitCode, 0);

    const CliRun again = Pexonctl("import '" + (m_top / "files" / "Burst.mck").string() + "'");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("This name is already used in this folder."), std::string::npos) << again.err;
    const CliRun invalid = Pexonctl("import '" + (m_top / "files" / "bad.mck").string() + "'");
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_NE(invalid.err.find("This is not a valid macro file."), std::string::npos) << invalid.err;
    EXPECT_TRUE(invalid.out.empty());
    EXPECT_EQ(Pexonctl("show nothing").exitCode, 1);
    EXPECT_EQ(Pexonctl("export Burst '" + (m_top / "missing" / "x.mck").string() + "'").exitCode, 1);
    EXPECT_EQ(Pexonctl("import '" + (m_top / "files" / "Burst.mck").string() + "' --folder fps").exitCode, 1);
    EXPECT_EQ(Pexonctl("").exitCode, 2);
    EXPECT_EQ(Pexonctl("show").exitCode, 2);
    EXPECT_EQ(json::parse(Pexonctl("list").out).size(), 1u);
}

// "games/FPS" is matched to the existing "games/fps", which already holds an Aim, so the import is
// refused. Into "games" it succeeds, and then the name Aim no longer picks one macro, while id 5,
// from the file placed on disk, still does.
TEST_F(MacrosCli, ImportIntoAFolder) {
    EnableFolders();
    // The first run makes the data folder, so MacroFolder has a result.
    ASSERT_EQ(Pexonctl("list").exitCode, 0);  // makes the data folder
    WriteMck(MacroFolder() / "games" / "fps" / "Aim.mck", Record(u"Aim", 5));
    WriteMck(m_top / "files" / "Aim.mck", Record(u"Aim", 6));
    const CliRun imported = Pexonctl("import '" + (m_top / "files" / "Aim.mck").string() + "' --folder games/FPS");
    EXPECT_EQ(imported.exitCode, 1);  // that folder already has an Aim
    const CliRun other = Pexonctl("import '" + (m_top / "files" / "Aim.mck").string() + "' --folder games");
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(json::parse(other.out)["folder"], "games");
    EXPECT_TRUE(fs::exists(MacroFolder() / "games" / "Aim.mck"));
    // Two macros are called Aim now: a name no longer says which.
    EXPECT_EQ(Pexonctl("show Aim").exitCode, 1);
    EXPECT_EQ(Pexonctl("show 5").exitCode, 0);
}

}  // namespace
}  // namespace pexon
