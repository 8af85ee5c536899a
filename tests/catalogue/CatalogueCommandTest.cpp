// pexonctl catalogue, run as a user would on a catalogue of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

struct Result {
    int exitCode = -1;
    std::string out;
};

Result RunPexonctl(const std::filesystem::path& programDir, const std::string& args) {
    const std::string command =
        "PEXON_PROGRAM_DIR='" + programDir.string() + "' '" PEXONCTL_PATH "' " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CatalogueCommandTest, PrintsTheCatalogueAndItsMessages) {
    test::CatalogueFolder folder;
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

    const Result r = RunPexonctl(folder.Path(), "catalogue");
    ASSERT_EQ(r.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);

    EXPECT_EQ(j["ProgramFolder"], folder.Path().string());
    EXPECT_EQ(j["FontName"], "Pexon Sans");
    EXPECT_EQ(j["ptMinBtn"], nlohmann::json::array({960, 12}));
    EXPECT_EQ(j["rcKeyList"], nlohmann::json::array({250, 46, 440, 356}));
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
    EXPECT_EQ(sensor["defaultDpi"], nlohmann::json::array({1000, 1600, 2000, 4000, 6000, 8000, 0, 0, 0, 0}));
    EXPECT_EQ(sensor["buttonCount"], 2);
    EXPECT_EQ(sensor["keyTable"][0][1]["funid"], 0x020000A1);
    EXPECT_EQ(sensor["keyTable"][0][1]["bModifier"], 2);
    EXPECT_EQ(j["MS"]["keyTable"][2][1]["rc"], nlohmann::json::array({45, 66, 224, 91}));

    const nlohmann::json& kb = j["KB"];
    EXPECT_EQ(kb["GaoshouGroupNum"], 10);
    EXPECT_EQ(kb["CustomGp"], nlohmann::json::array({0, 11}));
    EXPECT_EQ(kb["nKeyCount"], 2);
    EXPECT_EQ(kb["keys"].size(), 150u);
    EXPECT_EQ(kb["keys"][0]["rc"], nlohmann::json::array({10, 20, 30, 40}));
    EXPECT_EQ(kb["keys"][0]["bModifier"], 2);
    EXPECT_EQ(kb["keys"][0]["bModifierVk"], 16);
    EXPECT_EQ(kb["keys"][1]["key1"], 0x42);
    EXPECT_EQ(kb["keys"][1]["nFnSlot"], 0);
    EXPECT_EQ(kb["keys"][1]["fn"]["funid"], 0x04000022);
    EXPECT_EQ(kb["keys"][2]["nMatrixIndex"], -1);
    EXPECT_EQ(kb["nLedCount"], 1);
    EXPECT_EQ(kb["leds"][0]["nMatrixIndex"], 9);

    EXPECT_EQ(j["PAD"]["ptEft2"], nlohmann::json::array({484, 372}));
    EXPECT_EQ(j["PAD"]["PSD"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(j["hwParam"]["nMacroSlots"], 64);
    EXPECT_EQ(j["hwParam"]["nMaxDelay"], 25627);

    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"caption": "Error", "text": "Wrong POINT num"},
        {"caption": "Warning", "text": "DPI != DM."},
        {"caption": "Warning", "text": "Wrong matrix index value!"},
        {"caption": "Error", "text": "Wrong POINT num"}
    ])");
    EXPECT_EQ(j["messages"], expected);
}

TEST(CatalogueCommandTest, EmptyFolderGivesDefaultsAndTheTwoBoxes) {
    test::CatalogueFolder folder;
    const Result r = RunPexonctl(folder.Path(), "catalogue");
    ASSERT_EQ(r.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["MsFw"], 0);
    EXPECT_EQ(j["pSensorCfg"], nullptr);
    EXPECT_EQ(j["hwParam"]["nMacroSlots"], 0);
    EXPECT_EQ(j["messages"].size(), 2u);
    EXPECT_EQ(j["messages"][1]["text"], "Macro Protocol is unknown");
}

TEST(CatalogueCommandTest, RejectsExtraArguments) {
    test::CatalogueFolder folder;
    const Result r = RunPexonctl(folder.Path(), "catalogue extra");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace pexon
