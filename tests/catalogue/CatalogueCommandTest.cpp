// pexonctl catalogue, run as a user would on a catalogue of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/RunCommand.h"

namespace pexon {
namespace {

using test::CommandRun;

// Runs the built pexonctl with PEXON_PROGRAM_DIR naming the catalogue folder; stderr goes to
// /dev/null, so r.out holds only stdout, and the single quotes keep spaces in either path intact.
CommandRun RunPexonctl(const std::filesystem::path& programDir, const std::string& args) {
    const std::string command =
        "PEXON_PROGRAM_DIR='" + programDir.string() + "' '" PEXONCTL_PATH "' " + args + " 2>/dev/null";
    return test::RunCommand(command);
}

// Each line of this catalogue is chosen for one expected value below, and the four messages at the
// end come from its faulty entries in the order the sections appear.
TEST(CatalogueCommandTest, PrintsTheCatalogueAndItsMessages) {
    test::CatalogueFolder folder;
    // The files are written as "cfg.ini" and "LED.INI", not Cfg.ini and Led.ini, yet both are
    // read, so they are found whatever the case of their names.
    folder.Write("cfg.ini",
                 "[OPT]\nappdir=Vexa\nMacProtocol=1\nptMinBtn=5\nFontName=Pexon Sans\nMsFw=3\nKbFw=20\nPadFw=40\n"
                 "ClrPopWndBkg=255,0,0\n"
                 "[MS]\nVID=0x258a\nSensor=0x3360\n"
                 "[SENSOR_2]\nSensor=0x3360\nDM=6\nDPI=800,1600,3200,6400,12000\nKM=4\nK1_1=1,11,0,0\nK2_1=2,41,2,1\n"
                 "[KB]\nVID=0x258a\nGaoshouGroupNum=12\n"
                 "[KBKEY]\nK1=10,20,30,40,2,a0,0,3\nK2=0,0,1,1,2,41,0,200\nK3=0,0,1,1,2,42,0,4\n"
                 "[FN]\nK2=4,22,0\n"
                 "[PAD]\nptEft2=7\nPSD=1,2\n");
    folder.Write("LED.INI", "[KEY]\nK1=1,2,3,4,2,41,0,9\n");

    const CommandRun r = RunPexonctl(folder.Path(), "catalogue");
    ASSERT_EQ(r.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);

    EXPECT_EQ(j["ProgramFolder"], folder.Path().string());
    EXPECT_EQ(j["FontName"], "Pexon Sans");
    // ptMinBtn=5 is one number, not a pair, so the default point [960, 12] stays and the first
    // "Wrong POINT num" error is raised.
    EXPECT_EQ(j["ptMinBtn"], nlohmann::json::array({960, 12}));
    EXPECT_EQ(j["rcKeyList"], nlohmann::json::array({250, 46, 440, 356}));
    // "255,0,0" is packed with the first part in the low byte: 255 + 0*256 + 0*65536 = 255.
    EXPECT_EQ(j["ClrPopWndBkg"], 255);
    EXPECT_EQ(j["TrayIcon"], 2);
    EXPECT_EQ(j["MsFw"], 3);

    EXPECT_EQ(j["MS"]["VID"], 0x258A);
    EXPECT_EQ(j["MS"]["LedOpt"].size(), 15u);
    EXPECT_EQ(j["MS"]["LedOpt"][7]["colourCount"], 7);
    EXPECT_EQ(j["sensorDpiTables"][8]["sensorId"], 0x3360);
    EXPECT_EQ(j["sensorDpiTables"][8]["dpi"].size(), 21u);
    EXPECT_EQ(j["pSensorCfg"], 1);
    const nlohmann::json& sensor = j["sensors"][1];
    EXPECT_EQ(sensor["sensorId"], 0x3360);
    // DM=6 but DPI lists five values, so the sensor keeps its default stages (800 is not among
    // them) and the "DPI != DM." warning follows.
    EXPECT_EQ(sensor["defaultDpi"], nlohmann::json::array({1000, 1600, 2000, 4000, 6000, 8000, 0, 0, 0, 0}));
    EXPECT_EQ(sensor["buttonCount"], 2);
    EXPECT_EQ(sensor["keyTable"][0][1]["funid"], 0x020000A1);
    EXPECT_EQ(sensor["keyTable"][0][1]["bModifier"], 2);
    EXPECT_EQ(j["MS"]["keyTable"][2][1]["rc"], nlohmann::json::array({45, 66, 224, 91}));

    const nlohmann::json& kb = j["KB"];
    // GaoshouGroupNum=12 is capped at 10, while CustomGp [0, 11] is worked out from the 12 before
    // the cap.
    EXPECT_EQ(kb["GaoshouGroupNum"], 10);
    EXPECT_EQ(kb["CustomGp"], nlohmann::json::array({0, 11}));
    // Of the three KBKEY entries only two are counted, and the third is left at matrix index -1.
    EXPECT_EQ(kb["nKeyCount"], 2);
    EXPECT_EQ(kb["keys"].size(), 150u);
    EXPECT_EQ(kb["keys"][0]["rc"], nlohmann::json::array({10, 20, 30, 40}));
    EXPECT_EQ(kb["keys"][0]["bModifier"], 2);
    // bModifier 2 maps to virtual-key code 16, the Windows code for Shift.
    EXPECT_EQ(kb["keys"][0]["bModifierVk"], 16);
    EXPECT_EQ(kb["keys"][1]["key1"], 0x42);
    EXPECT_EQ(kb["keys"][1]["nFnSlot"], 0);
    // The FN entry K2=4,22,0 goes to the second key: 4 in the top byte and 0x22 in the low byte
    // give 0x04000022, and as the only FN key it gets slot 0.
    EXPECT_EQ(kb["keys"][1]["fn"]["funid"], 0x04000022);
    EXPECT_EQ(kb["keys"][2]["nMatrixIndex"], -1);
    EXPECT_EQ(kb["nLedCount"], 1);
    // LED.INI's K1 carries matrix index 9 in its last field.
    EXPECT_EQ(kb["leds"][0]["nMatrixIndex"], 9);

    // ptEft2=7 is again a single number: the default [484, 372] stays and the last "Wrong POINT
    // num" error is raised.
    EXPECT_EQ(j["PAD"]["ptEft2"], nlohmann::json::array({484, 372}));
    EXPECT_EQ(j["PAD"]["PSD"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(j["hwParam"]["nMacroSlots"], 64);
    // These limits follow from MacProtocol=1; the empty catalogue below, without it, has 0 macro
    // slots.
    EXPECT_EQ(j["hwParam"]["nMaxDelay"], 25627);

    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"caption": "Error", "text": "Wrong POINT num"},
        {"caption": "Warning", "text": "DPI != DM."},
        {"caption": "Warning", "text": "Wrong matrix index value!"},
        {"caption": "Error", "text": "Wrong POINT num"}
    ])");
    EXPECT_EQ(j["messages"], expected);
}

// An empty Cfg.ini is still a catalogue (a folder without one ends the command at once).
TEST(CatalogueCommandTest, EmptyCatalogueGivesDefaultsAndTheTwoBoxes) {
    test::CatalogueFolder folder;
    folder.Write("Cfg.ini", "");
    const CommandRun r = RunPexonctl(folder.Path(), "catalogue");
    ASSERT_EQ(r.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["MsFw"], 0);
    // With no sensor read, pSensorCfg is printed as JSON null.
    EXPECT_EQ(j["pSensorCfg"], nullptr);
    EXPECT_EQ(j["hwParam"]["nMacroSlots"], 0);
    // The second of the two boxes reports the missing MacProtocol.
    EXPECT_EQ(j["messages"].size(), 2u);
    EXPECT_EQ(j["messages"][1]["text"], "Macro Protocol is unknown");
}

// The shipped reference family and the variant catalogues read without a single message.
TEST(CatalogueCommandTest, ReferenceCataloguesRaiseNoMessage) {
    struct Case {
        std::filesystem::path folder;
        int msFw, kbFw, padFw;
    };
    // Each case names the firmware numbers its catalogue must report, with 0 for the keyboard and
    // pad in ms3 and ms8.
    const Case cases[] = {
        {PEXON_TEST_DATA, 7, 20, 40},
        {std::filesystem::path(PEXON_TEST_FIXTURES) / "catalogues" / "ms3", 3, 0, 0},
        {std::filesystem::path(PEXON_TEST_FIXTURES) / "catalogues" / "ms8", 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const CommandRun r = RunPexonctl(c.folder, "catalogue");
        ASSERT_EQ(r.exitCode, 0);
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["messages"], nlohmann::json::array());
        EXPECT_EQ(j["MsFw"], c.msFw);
        EXPECT_EQ(j["KbFw"], c.kbFw);
        EXPECT_EQ(j["PadFw"], c.padFw);
        EXPECT_NE(j["pSensorCfg"], nullptr);
    }
    const nlohmann::json ref = nlohmann::json::parse(RunPexonctl(PEXON_TEST_DATA, "catalogue").out);
    EXPECT_EQ(ref["KB"]["nKeyCount"], 104);
    EXPECT_EQ(ref["KB"]["nLedCount"], 104);
    EXPECT_EQ(ref["KB"]["GaoshouGroupNum"], 5);
    EXPECT_EQ(ref["sensors"][0]["sensorId"], 0x3360);
    EXPECT_EQ(ref["sensors"][1]["sensorId"], 0x3325);
    EXPECT_EQ(ref["sensors"][0]["buttonCount"], 10);
    EXPECT_EQ(ref["sensors"][0]["modeCount"], 3);
}

// One catalogue with one fault of each kind: the messages, in order, and the values read.
TEST(CatalogueCommandTest, FaultyCatalogueGivesTheMessagesAndDefaults) {
    const std::filesystem::path folder = std::filesystem::path(PEXON_TEST_FIXTURES) / "catalogues" / "faults";
    const CommandRun r = RunPexonctl(folder, "catalogue");
    ASSERT_EQ(r.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);

    std::string messages;
    for (const auto& m : j["messages"]) {
        messages += m["caption"].get<std::string>() + ": " + m["text"].get<std::string>() + "\n";
    }
    std::FILE* f = std::fopen((folder / "expected-messages.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string expected;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) expected += buf;
    std::fclose(f);
    // Each joined message ends in "\n", so the file must end with a newline after its last message
    // and hold nothing else.
    EXPECT_EQ(messages, expected);

    EXPECT_EQ(j["ptMinBtn"], nlohmann::json::array({960, 12}));
    EXPECT_EQ(j["rcMacroList"], nlohmann::json::array({40, 46, 230, 356}));
    EXPECT_EQ(j["rcKeyList"], nlohmann::json::array({250, 46, 440, 356}));
    // KM=13 ends its sensor section before the key tables.
    EXPECT_EQ(j["sensors"][1]["buttonCount"], 0);
    EXPECT_EQ(j["sensors"][1]["keyTable"][0][0]["funid"], 0);
    // GaoshouGroupNum=12: ten groups, the free range computed before the cap.
    EXPECT_EQ(j["KB"]["GaoshouGroupNum"], 10);
    EXPECT_EQ(j["KB"]["CustomGp"], nlohmann::json::array({0, 11}));
    // 70 FN keys: the first 64 present get slots 0..63.
    int withFn = 0, highest = -1;
    // Only slots of 0 or more count as assigned; highest starts at -1 so a table without any slot
    // would report -1.
    for (const auto& key : j["KB"]["keys"]) {
        const int slot = key["nFnSlot"].get<int>();
        if (slot >= 0) ++withFn;
        highest = std::max(highest, slot);
    }
    EXPECT_EQ(withFn, 64);
    EXPECT_EQ(highest, 63);
}

TEST(CatalogueCommandTest, SummaryNamesTheWholeFamily) {
    const CommandRun r = RunPexonctl(PEXON_TEST_DATA, "catalogue --summary");
    ASSERT_EQ(r.exitCode, 0);
    // The spaces after each device word are part of the match, so the summary's column layout is
    // checked too, with ids as four lowercase hex digits joined by a colon.
    EXPECT_NE(r.out.find("mouse     1209:0001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sensor 0x3360 (current)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("keyboard  1209:0002"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("104 keys"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pad       1209:0003"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("messages  0 while reading"), std::string::npos) << r.out;
}

// An extra word after catalogue makes the command exit with 2 without printing anything on stdout.
TEST(CatalogueCommandTest, RejectsExtraArguments) {
    test::CatalogueFolder folder;
    const CommandRun r = RunPexonctl(folder.Path(), "catalogue extra");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace pexon
