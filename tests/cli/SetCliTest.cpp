// pexonctl set, end to end: a setting changed in the stored profile, refused with a reason when
// the catalogue does not allow it, and with --apply written into the virtual devices.
#include <fstream>
#include <string>

#include "macro/MacroRecord.h"
#include "tests/cli/CliFixture.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SetCli : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // The first command makes the data folder and its two profiles.
        const json list = Json(Pexonctl("profiles list"));
        ASSERT_EQ(list.size(), 2u);
        m_current = list[0]["profileId"];
    }

    // A macro file of two key events (Q down, Q up) imported into the library.
    void ImportMacro(const std::u16string& name) {
        MacroRecord r = NewMacroRecord(name, 0x77);
        r.events[0] = MacroEvent{'Q', 1, 40};
        r.events[1] = MacroEvent{'Q', 0, 0};
        const MacroBytes bytes = EncodeMacroFile(r);
        // The library names an imported macro by its file's name.
        const fs::path file = m_files / (std::string(name.begin(), name.end()) + ".mck");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_EQ(Pexonctl("macros import " + Quoted(file.string())).exitCode, 0);
    }

    json Shown() { return Json(Pexonctl("profiles show " + std::to_string(m_current))); }

    uint32_t m_current = 0;
};

TEST_F(SetCli, ADpiLevelAButtonsMacroAndAPadColourReachTheDevicesWithApply) {
    ImportMacro(u"Burst");

    CliRun run = Pexonctl("set dpi 2 2500 --apply");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "mouse DPI level 2: 2500 (profile " + std::to_string(m_current) + " \"Profile 1\")");
    EXPECT_NE(run.out.find("mouse: applied\n"), std::string::npos) << run.out;

    run = Pexonctl("set button 1 4 macro:Burst --apply");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("mouse key mode 1, button 4: "), std::string::npos) << run.out;

    run = Pexonctl("set lighting pad --effect 1 --brightness 70 --colours 123456 --apply");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("pad: applied\n"), std::string::npos) << run.out;

    const json mouse = State("mouse");
    EXPECT_EQ(mouse["dpi"]["levels"][1]["x"], 2500);
    EXPECT_EQ(mouse["dpi"]["levels"][1]["y"], 2500);
    EXPECT_EQ(mouse["keyModes"][0][3]["type"], "macro") << mouse["keyModes"][0][3].dump();
    ASSERT_FALSE(mouse["macros"].empty()) << mouse.dump();

    const json pad = State("pad");
    EXPECT_EQ(pad["effect"], 2);  // the device counts effects from 1
    EXPECT_EQ(pad["colours"][0], "123456");

    // The stored profile says the same, in words next to the codes.
    const json profile = Shown();
    EXPECT_EQ(profile["mouse"]["dpiLevels"][1]["x"], 2500);
    EXPECT_EQ(profile["mouse"]["keys"][0][3]["kind"], 5);
    EXPECT_EQ(profile["mouse"]["keys"][0][3]["function"].get<std::string>().find("Burst") != std::string::npos, true)
        << profile["mouse"]["keys"][0][3].dump();
    EXPECT_EQ(profile["pad"]["curLedMode"], 1);
    EXPECT_EQ(profile["pad"]["ledModes"][1]["colours"][0], 0x563412);
    EXPECT_EQ(profile["pad"]["ledModes"][1]["brightness"], 112);
}

// Refused values name the reason, end with 1 and leave pro.dct as it was, byte for byte.
TEST_F(SetCli, AValueTheCatalogueRefusesChangesNothing) {
    struct Case {
        const char* args;
        const char* reason;
    };
    const Case cases[] = {
        {"dpi 2 2345", "has no DPI step '2345'"},
        {"dpi 7 800", "invalid DPI level '7': the mouse has levels 1 to 6"},
        {"dpi 1 800 1234", "has no DPI step '1234'"},
        {"dpi-colour 1 red", "invalid colour 'red'"},
        {"rate 1 333", "invalid report rate '333'"},
        {"button 1 4 macro:Nothing", "no macro 'Nothing'"},
        {"button 1 1 \"Right click\"", "At least one button must keep the left click."},
        {"button 1 99 \"Left click\"", "invalid button '99'"},
        {"button 1 8 \"Left click\"", "button 8 of this mouse cannot be given another function"},
        {"button 4 1 default", "invalid key mode '4'"},
        {"button 1 4 \"Make coffee\"", "unknown function 'Make coffee'"},
        {"key Q \"DPI up\"", "unknown function 'DPI up' for a keyboard key"},
        {"key NoSuchKey default", "unknown key 'NoSuchKey'"},
        {"lighting pad --effect 42", "has no lighting effect '42'"},
        {"lighting pad --effect 1 --speed 2", "has no speed"},
        {"lighting pad --effect 3 --colours 111111,222222,333333,444444,555555,666666,777777,888888", "not 8"},
        {"lighting mouse --effect 0 --brightness 85", "has no brightness"},
        {"lighting trackball", "unknown device 'trackball'"},
        {"lighting keyboard --effect 2 --colour 112233", "effect 2 (Spectrum cycle) has no colour"},
        {"lighting keyboard --effect 1 --speed 5", "invalid speed '5': 0 to 4"},
        {"lighting keyboard --effect 0 --direction left", "has no direction"},
        {"lighting keyboard --effect 13 --group 2 --group-colour 00ff00", "paint them in the program's window"},
        {"lighting keyboard --effect 13 --group 9", "invalid game group '9'"},
        {"volume 11", "unknown setting 'volume'"},
    };
    const std::vector<uint8_t> before = ReadBytes(DataFolder() / "pro.dct");
    ASSERT_EQ(before.size(), 896640u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Pexonctl(std::string("set ") + c.args + " --apply");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing changed"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(DataFolder() / "pro.dct"), before);
    }
    EXPECT_TRUE(State("mouse")["macros"].empty()) << "nothing reached the devices";
}

// The keyboard shows the lighting of the first two profiles of the list, from its two on-board
// profiles: speed and brightness as the page counts them, one colour per effect, and the game
// groups' own colour.
TEST_F(SetCli, KeyboardLightingReachesItsOnBoardProfile) {
    CliRun run = Pexonctl("set lighting keyboard --effect Breathing --speed 3 --brightness 2 --colour 123456 --apply");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find(" (profile")),
              "keyboard lighting: effect 1 (Breathing), speed 3, brightness 2, colour 123456");
    EXPECT_NE(run.out.find("keyboard: applied\n"), std::string::npos) << run.out;
    json onboard = State("keyboard")["profiles"][0];
    EXPECT_EQ(onboard["effect"], 2);      // the keyboard counts effects from 1
    EXPECT_EQ(onboard["speed"], 4);       // the page's 0 is the keyboard's 1
    EXPECT_EQ(onboard["brightness"], 2);
    EXPECT_EQ(onboard["colours"][1], "123456");
    const json stored = Shown()["keyboard"];
    EXPECT_EQ(stored["ledModes"][1]["colours"][0], 0x563412);

    // Game group 1 lights every key in its own colour.
    run = Pexonctl("set lighting keyboard --effect 13 --group-colour 00ff00 --group 1 --apply");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    onboard = State("keyboard")["profiles"][0];
    EXPECT_EQ(onboard["effect"], 0x12);
    EXPECT_EQ(onboard["extraColours"][0], "00ff00");

    // A third profile's lighting is kept but never reaches the keyboard: the user is told.
    ASSERT_EQ(Pexonctl("profiles add Third").exitCode, 0);
    const json list = Json(Pexonctl("profiles list"));
    ASSERT_EQ(list.size(), 3u);
    run = Pexonctl("set --profile " + std::to_string(list[2]["profileId"].get<uint32_t>()) + " lighting keyboard --effect 0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("the first two profiles of the list only"), std::string::npos) << run.out;
}

// The reference sensor takes X and Y apart; linking them again makes Y equal to X.
TEST_F(SetCli, XAndYApartAndLinkedAgain) {
    ASSERT_EQ(Pexonctl("set dpi 3 800 1600 --apply").exitCode, 0);
    json mouse = Shown()["mouse"];
    EXPECT_EQ(mouse["xySeparate"], 1);
    EXPECT_EQ(mouse["dpiLevels"][2]["x"], 800);
    EXPECT_EQ(mouse["dpiLevels"][2]["y"], 1600);
    EXPECT_EQ(State("mouse")["dpi"]["levels"][2]["y"], 1600);
    ASSERT_EQ(Pexonctl("set xy-separate off").exitCode, 0);
    mouse = Shown()["mouse"];
    EXPECT_EQ(mouse["xySeparate"], 0);
    EXPECT_EQ(mouse["dpiLevels"][2]["y"], 800);
}

TEST_F(SetCli, TheLastEnabledDpiLevelStaysOn) {
    const json levels = Shown()["mouse"]["dpiLevels"];  // a copy: Shown() is a temporary
    int enabled = 0;
    for (const json& level : levels) enabled += level["disabled"] == 0 ? 1 : 0;
    ASSERT_GE(enabled, 2);
    for (int i = 2; i <= enabled; ++i) ASSERT_EQ(Pexonctl("set dpi-level " + std::to_string(i) + " off").exitCode, 0);
    const CliRun last = Pexonctl("set dpi-level 1 off");
    EXPECT_EQ(last.exitCode, 1);
    EXPECT_NE(last.err.find("At least one DPI level must stay enabled."), std::string::npos) << last.err;
    EXPECT_EQ(Shown()["mouse"]["dpiLevels"][0]["disabled"], 0);
}

TEST_F(SetCli, FunctionsByNameKeyComboAndDefault) {
    struct Case {
        const char* args;
        uint32_t funid;
    };
    const Case cases[] = {
        {"button 2 6 dpi-up", 0x080000A8},
        {"button 1 5 \"volume up\"", 0x04000026},
        {"button 1 5 0x04000028", 0x04000028},
        {"button 1 5 key:Ctrl+C", 0x020000A1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(Pexonctl(std::string("set ") + c.args).exitCode, 0);
    }
    const json keys = Shown()["mouse"]["keys"];
    EXPECT_EQ(keys[1][5]["funid"], 0x080000A8u);
    EXPECT_EQ(keys[0][4]["funid"], 0x020000A1u);
    EXPECT_EQ(keys[0][4]["modifier"], 0x01);
    EXPECT_EQ(keys[0][4]["key1"], 'C');

    // The key-mode switch goes to that button in every mode; default puts the catalogue's back.
    ASSERT_EQ(Pexonctl("set button 2 7 \"Key mode switch\"").exitCode, 0);
    const json switched = Shown()["mouse"]["keys"];
    for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(switched[mode][6]["funid"], 0x080000ABu) << mode;
    ASSERT_EQ(Pexonctl("set button 1 5 default").exitCode, 0);
    const json restored = Shown()["mouse"]["keys"][0][4];
    EXPECT_NE(restored["funid"], 0x020000A1u);

    // A keyboard key by its name, with a media function.
    const CliRun muted = Pexonctl("set key F5 mute");
    ASSERT_EQ(muted.exitCode, 0) << muted.err;
    EXPECT_EQ(muted.out.substr(0, muted.out.find(" (")), "keyboard key F5: Mute");
    bool found = false;
    const json profile = Shown();
    for (const json& key : profile["keyboard"]["keys"]) found = found || key["function"] == "Mute";
    EXPECT_TRUE(found);
}

TEST_F(SetCli, TheLinkedProgramAndANamedProfile) {
    const json list = Json(Pexonctl("profiles list"));
    const std::string second = std::to_string(list[1]["profileId"].get<uint32_t>());
    const CliRun run = Pexonctl("set --profile " + second + " program game.exe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Json(Pexonctl("profiles show " + second))["header"]["linkedProgram"], "game.exe");
    EXPECT_EQ(Shown()["header"]["linkedProgram"], "") << "the current profile is another one";
    const CliRun applied = Pexonctl("set --profile " + second + " program --apply");
    EXPECT_EQ(applied.exitCode, 0);
    EXPECT_NE(applied.out.find("nothing to write"), std::string::npos);
    EXPECT_EQ(Json(Pexonctl("profiles show " + second))["header"]["linkedProgram"], "");
}

TEST_F(SetCli, AnApplyToAnAbsentDeviceKeepsTheStoredChangeAndSaysSo) {
    ASSERT_EQ(Vexasim("unplug mouse").exitCode, 0);
    const CliRun run = Pexonctl("set dpi 1 1600 --apply");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pexonctl: mouse: not connected; nothing was written\n");
    EXPECT_EQ(Shown()["mouse"]["dpiLevels"][0]["x"], 1600);
}

}  // namespace
}  // namespace pexon::test
