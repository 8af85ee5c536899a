// The mouse: built-in sensor tables, section MS, the SENSOR_n sections and the button layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

using test::Messages;

class MouseCatalogueTest : public test::CatalogueTest {
protected:
    // A catalogue with a mouse: section MS (`ms`) and the sensor sections that follow.
    Messages RunMouse(std::string_view ms, std::string_view sensors) {
        // Builds a catalogue with MsFw=3 as the global setting, `ms` as the [MS] body and
        // `sensors` as the sections after it, with no LED text.
        return Run(Cfg("MsFw=3\n", "[MS]\n" + std::string(ms) + "\n" + std::string(sensors)));
    }
    // Slot(n) is the n-th sensor slot counting from 1, the one a [SENSOR_n] section fills, as
    // SENSOR_4 fills Slot(4) below.
    static const SensorCfg& Slot(int n) { return gVar.sensorCfg[n - 1]; }
};

TEST_F(MouseCatalogueTest, BuiltInDpiTablesHoldTheKnownSensors) {
    RunFolder();
    // The last two slots checked here hold id 0 and no steps.
    const uint32_t order[] = {0x3050, 0x5050, 0x9800, 0x3310, 0x3212, 0x3320, 0x3325, 0x3330, 0x3360, 0x3610, 0, 0};
    const uint32_t steps[] = {11, 10, 21, 13, 16, 18, 59, 19, 21, 14, 0, 0};
    for (int i = 0; i < kSensorDpiTableSlots; ++i) {
        EXPECT_EQ(gVar.sensorDpiTable[i].sensorId, order[i]) << "slot " << i;
        EXPECT_EQ(gVar.sensorDpiTable[i].nDpi, steps[i]) << "slot " << i;
    }
    // 0x9800 has 21 steps, and index 20, its last, is 16400.
    const SensorDpiTable* t9800 = FindDpiTable(0x9800);
    ASSERT_NE(t9800, nullptr);
    EXPECT_EQ(t9800->dpi[14], 4000u);
    EXPECT_EQ(t9800->dpi[15], 4500u);
    EXPECT_EQ(t9800->dpi[20], 16400u);
    // 0x3325 has 59 steps starting at 200; its step and lock codes are the index plus one, so
    // index 58 gives 59.
    const SensorDpiTable* t3325 = FindDpiTable(0x3325);
    ASSERT_NE(t3325, nullptr);
    EXPECT_EQ(t3325->dpi[0], 200u);
    EXPECT_EQ(t3325->dpi[48], 5000u);
    EXPECT_EQ(t3325->dpi[49], 5500u);
    EXPECT_EQ(t3325->dpi[58], 10000u);
    EXPECT_EQ(t3325->stepCode[58], 59);
    EXPECT_EQ(t3325->lockCode[58], 59);
    EXPECT_EQ(FindDpiTable(0x3320)->dpi[12], 3500u);
    EXPECT_EQ(FindDpiTable(0x3320)->dpi[13], 4000u);
    EXPECT_EQ(FindDpiTable(0x3330)->dpi[18], 14400u);

    // 0x3310 sends its DPI in units of 50; the others their step numbers.
    EXPECT_EQ(StepCodeOf(0x3310, 500), 10);
    // For 0x3310, StepCodeOf gives the DPI divided by 50 (800 / 50 = 16, 5000 / 50 = 100). Its
    // table's stepCode holds step numbers instead, as StepCodesWithoutTheirKeysAreStepNumbers
    // shows.
    EXPECT_EQ(StepCodeOf(0x3310, 800), 16);
    EXPECT_EQ(StepCodeOf(0x3310, 5000), 100);
    EXPECT_EQ(FindDpiTable(0x3310)->lockCode[1], 2);
    EXPECT_EQ(StepCodeOf(0x3050, 1250), 4);
    // A DPI that is not one of the sensor's steps, or a sensor without a table, gives code 0.
    EXPECT_EQ(StepCodeOf(0x3050, 1300), 0);
    EXPECT_EQ(StepCodeOf(0x1234, 500), 0);
    // DpiOfStep takes a 0-based step index: 0x3050 has steps 0 to 10, and 11, -1 or an unknown
    // sensor give 0.
    EXPECT_EQ(DpiOfStep(0x3050, 0), 500u);
    EXPECT_EQ(DpiOfStep(0x3050, 10), 4000u);
    EXPECT_EQ(DpiOfStep(0x3050, 11), 0u);
    EXPECT_EQ(DpiOfStep(0x3050, -1), 0u);
    EXPECT_EQ(DpiOfStep(0x1234, 0), 0u);
    EXPECT_EQ(FindDpiTable(0), nullptr) << "0 marks a free slot, not a sensor";
    EXPECT_EQ(FindSensorCfg(0), nullptr);
}

TEST_F(MouseCatalogueTest, BuiltInDefaultLevels) {
    // Built-in default levels come as kDpiLevels entries padded with 0. A sensor without them
    // gives nullopt, whether it is known (0x3310) or not.
    EXPECT_EQ(BuiltInDefaultLevels(0x3325),
              (std::array<int32_t, kDpiLevels>{1000, 1500, 2000, 3000, 4000, 5000, 6000, 8000, 0, 0}));
    EXPECT_EQ(BuiltInDefaultLevels(0x5050),
              (std::array<int32_t, kDpiLevels>{750, 1000, 1500, 2000, 2500, 2750, 0, 0, 0, 0}));
    EXPECT_EQ(BuiltInDefaultLevels(0x3310), std::nullopt);
    EXPECT_EQ(BuiltInDefaultLevels(0x1234), std::nullopt);
}

TEST_F(MouseCatalogueTest, GetSenosrTranslatesTheReportedNumberAndLogs) {
    // LogOpen(1) turns logging on, so m_log gathers the lines GetSenosr writes.
    LogOpen(1);
    // Reported numbers 1 to 9 and 11 map to sensor ids; 10, 0, 12 and -1 map to 0.
    const std::pair<int, uint32_t> table[] = {{1, 0x5050}, {2, 0x3050}, {3, 0x9800}, {4, 0x3320}, {5, 0x3330},
                                              {6, 0x3360}, {7, 0x3610}, {8, 0x3212}, {9, 0x3310}, {11, 0x3325},
                                              {0, 0},      {10, 0},      {12, 0},      {-1, 0}};
    for (const auto& [number, id] : table) EXPECT_EQ(GetSenosr(number), id) << number;
    // Each call logs the id in hex with the number it came from, also for an unknown number (0x0
    // for 10).
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "QX  GetSenosr: nSensor=0x3325, nValue=11"), m_log.end());
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "QX  GetSenosr: nSensor=0x0, nValue=10"), m_log.end());
}

TEST_F(MouseCatalogueTest, ReadsSectionMs) {
    // LedOptN sets light mode N-1. Its first values are switches, and from the sixth value on come
    // red, green, blue colour triples. An empty LedOpt leaves the mode as built in.
    const Messages boxes = RunMouse(
        "VID=0x258a\nPID=0x1007\nUSBString=Vexa Mouse\nPop=65537\nLedMask=0x30\nShowEffect=1\nShowDpiColor=0\n"
        "AutoSw=1\nRgbSW=1\nPopByte1=2\nLedOpt2=1,1\nLedOpt3=0,0,0,0,3,255,0,0,0,255\nLedOpt4=\n"
        "LedParam=1,ff,A0\nSnipMenu=1,3,0,2,4\nPSD=1,2,3,4,5,a\nSensor=0x3050\n",
        "[SENSOR_1]\nSensor=0x3050\n");
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const MouseVars& ms = gVar.ms;
    EXPECT_EQ(ms.VID, 0x258A);
    EXPECT_EQ(ms.PID, 0x1007);
    EXPECT_EQ(ms.USBString, u"Vexa Mouse");
    // 65537 is 0x10001, so its low 16 bits are 1.
    EXPECT_EQ(ms.Pop, 1) << "the low 16 bits";
    EXPECT_EQ(ms.LedMask, 0x30);
    EXPECT_EQ(ms.ShowEffect, 1);
    EXPECT_EQ(ms.ShowDpiColor, 0);
    EXPECT_EQ(ms.ShowDpiCheck, 1) << "default";
    EXPECT_EQ(ms.AutoSw, 1);
    EXPECT_EQ(ms.RgbSW, 1);
    EXPECT_EQ(ms.PopByte1, 2);

    // Built-in mode 1 untouched.
    EXPECT_EQ(ms.LedOpt[0].speed, 1u);
    EXPECT_EQ(ms.LedOpt[0].direction, 1u);
    EXPECT_EQ(ms.LedOpt[0].colour[0], 0x0000FFu);
    EXPECT_EQ(ms.LedOpt[0].colour[6], 0xFA00FAu);
    // Mode 2 given two switches: the other three are 0, the colours stay.
    EXPECT_EQ(ms.LedOpt[1].speed, 1u);
    EXPECT_EQ(ms.LedOpt[1].brightness, 1u);
    EXPECT_EQ(ms.LedOpt[1].colourCount, 0u);
    EXPECT_EQ(ms.LedOpt[1].colour[1], 0xFF0000u);
    // Mode 3 given colours: rebuilt from value 6 on, missing ones 0.
    EXPECT_EQ(ms.LedOpt[2].colourCount, 3u);
    // Values 6 to 8, 255,0,0, make 0x0000FF. The short tail 0,255 makes 0x00FF00 with blue 0. The
    // third counted colour has no values and is 0.
    EXPECT_EQ(ms.LedOpt[2].colour[0], 0x0000FFu);
    EXPECT_EQ(ms.LedOpt[2].colour[1], 0x00FF00u);
    EXPECT_EQ(ms.LedOpt[2].colour[2], 0u);
    // Mode 4 empty: unchanged built-in.
    EXPECT_EQ(ms.LedOpt[3].speed, 1u);
    EXPECT_EQ(ms.LedOpt[3].colour[3], 0xFF0080u);
    // Modes 8 and 12 switches; 13 has no colours.
    EXPECT_EQ(ms.LedOpt[7].colourCycle, 1u);
    EXPECT_EQ(ms.LedOpt[7].colourCount, 7u);
    EXPECT_EQ(ms.LedOpt[11].brightness, 1u);
    EXPECT_EQ(ms.LedOpt[12].colour[0], 0u);

    // LedParam pieces are hex (ff is 0xFF), and entries not listed are 0.
    EXPECT_EQ(ms.LedParam[0], 1u);
    EXPECT_EQ(ms.LedParam[1], 0xFFu);
    EXPECT_EQ(ms.LedParam[2], 0xA0u);
    EXPECT_EQ(ms.LedParam[3], 0u);
    // SnipMenu is the DPI-lock flag, a count and that many step numbers; the sixth entry is not
    // given and is 0.
    EXPECT_EQ((std::vector<int>(ms.SnipMenu, ms.SnipMenu + 6)), (std::vector<int>{1, 3, 0, 2, 4, 0}));
    // PSD takes six hex numbers, so a gives 10.
    EXPECT_EQ((std::vector<int>(ms.PSD, ms.PSD + 6)), (std::vector<int>{1, 2, 3, 4, 5, 10}));
    EXPECT_EQ(ms.Sensor, 0x3050);
    // Sensor=0x3050 makes the slot with that id current and records the id.
    ASSERT_EQ(gVar.pSensorCfg, &gVar.sensorCfg[0]);
    EXPECT_EQ(gVar.nCurSensorId, 0x3050u);
}

TEST_F(MouseCatalogueTest, BadMenuAndIdentityValues) {
    // A count of 16 is reported, and with no steps listed the stored count is 0. PSD with five
    // numbers is refused, and all six entries stay 0.
    EXPECT_EQ(RunMouse("SnipMenu=1,16\nPSD=1,2,3,4,5\n", "[SENSOR_1]\nSensor=0x3050\n"),
              (Messages{"Error: Dpi lock menus > 15", "Error: Psd value error"}));
    EXPECT_EQ(gVar.ms.SnipMenu[1], 0) << "no step numbers follow the count";
    EXPECT_EQ((std::vector<int>(gVar.ms.PSD, gVar.ms.PSD + 6)), (std::vector<int>(6, 0)));
    // Seven numbers, or a bad piece in the fourth place, are refused the same way.
    EXPECT_EQ(RunMouse("PSD=1,2,3,4,5,6,7\n", "[SENSOR_1]\nSensor=0x3050\n"), (Messages{"Error: Psd value error"}));
    EXPECT_EQ(RunMouse("PSD=1,2,3,x,5,6\n", "[SENSOR_1]\nSensor=0x3050\n"), (Messages{"Error: Psd value error"}));
}

TEST_F(MouseCatalogueTest, DpiLockMenuStaysWithinFifteenEntriesAndTheSensorsSteps) {
    struct Case {
        const char* snip;
        int count;                // SnipMenu[1] after reading
        std::vector<int> steps;   // what the menu offers on 0x3050 (11 steps)
        Messages boxes;
    };
    // Sixteen steps follow the flag and count, one past the limit of 15.
    const std::string sixteen = "1,16,0,1,2,3,4,5,6,7,8,9,10,0,1,2,3,4";
    // The stored count is the smallest of the given count, the number of steps listed and 15.
    // DpiLockMenuSteps clamps a step past the sensor's last to that last step, and a warning comes
    // only when the flag turns the lock on.
    const Case cases[] = {
        {"1,3,0,2,4", 3, {0, 2, 4}, {}},
        // More than 15 entries: the first 15.
        {sixteen.c_str(), 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2, 3}, {"Error: Dpi lock menus > 15"}},
        // A count past the listed steps offers the listed ones only.
        {"1,5,1,2", 2, {1, 2}, {}},
        // Step 40 of an 11-step sensor: its last step.
        {"1,2,40,3", 2, {10, 3}, {"Warning: Dpi lock menu step 40 > steps of SENSOR_1"}},
        // Without the DPI lock the steps are not checked.
        {"0,2,40,3", 2, {10, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snip);
        EXPECT_EQ(RunMouse(std::string("SnipMenu=") + c.snip + "\n", "[SENSOR_1]\nSensor=0x3050\n"), c.boxes);
        EXPECT_EQ(gVar.ms.SnipMenu[1], c.count);
        EXPECT_EQ(DpiLockMenuSteps(0x3050), c.steps);
    }
    EXPECT_TRUE(DpiLockMenuSteps(0x1234).empty()) << "a sensor without steps offers none";
}

TEST_F(MouseCatalogueTest, MoreButtonsThanTheKeyMatrixTakesAreReported) {
    // KM counts two per button: KM=20 gives 10 buttons, the most the key matrix takes without a
    // message.
    EXPECT_TRUE(RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=20\n").empty());
    EXPECT_EQ(Slot(1).buttonCount, 10);
    // KM=22 gives 11 buttons, one more than the mouse takes; this is warned, but the count is
    // kept.
    EXPECT_EQ(RunMouse("", "[SENSOR_1]\nSensor=0x3050\n[SENSOR_2]\nSensor=0x3360\nKM=22\n"),
              (Messages{"Warning: SENSOR_2 shows 11 buttons, the mouse takes 10"}));
    EXPECT_EQ(Slot(2).buttonCount, 11) << "the page still shows them";
}

TEST_F(MouseCatalogueTest, UnknownSensorLeavesItsSlotFree) {
    // SENSOR_1 names an unknown id and is refused, leaving its slot free. The [MS] Sensor names
    // the same id, so no slot matches it.
    const Messages boxes = RunMouse("Sensor=0x1234\n", "[SENSOR_1]\nSensor=0x1234\n[SENSOR_2]\nSensor=0x3360\n");
    EXPECT_EQ(boxes, (Messages{"Error: Error, Sensor vaulue of SENSOR_1 section is 0x1234",
                               "Error: set_cur_sensor:  pSensorCfg=null for 0x1234"}));
    EXPECT_EQ(Slot(1).sensorId, 0u);
    EXPECT_EQ(Slot(2).sensorId, 0x3360u);
    EXPECT_EQ(gVar.pSensorCfg, nullptr);
    // The current id is recorded even though no slot was found.
    EXPECT_EQ(gVar.nCurSensorId, 0x1234u);

    // BoxRecorder collects only messages raised after it is made, so the run above is left out.
    test::BoxRecorder later;
    // set_cur_sensor looks the id up among the slots. 0x3360 is in slot 2, while 0x1234 clears the
    // pointer and is reported again.
    set_cur_sensor(0x3360);
    EXPECT_EQ(gVar.pSensorCfg, &gVar.sensorCfg[1]);
    set_cur_sensor(0x1234);
    EXPECT_EQ(gVar.pSensorCfg, nullptr);
    EXPECT_EQ(later.Boxes(), (Messages{"Error: set_cur_sensor:  pSensorCfg=null for 0x1234"}));
}

TEST_F(MouseCatalogueTest, ReadsASensorSection) {
    const Messages boxes = RunMouse(
        "Sensor=0x3360\n",
        "[SENSOR_4]\nSensor=0x3360\nRATE1=0x125\nRATE2=0x500\nRATE4=0\nDR=0x1000\nDR_3=0x250\nDM=4\nDPIH=12\n"
        "DEFLEVEL=2\nDPI=800,1600,3200,24000\nDC=1,2,3,4,5,6,7,8,9,10,11,12\nKEYH=8\nKeyMask=0x41\nMDNUM=6\nKM=10\n");
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const SensorCfg& s = Slot(4);
    EXPECT_EQ(gVar.pSensorCfg, &s);
    EXPECT_EQ(s.sensorId, 0x3360u);
    // RATE3 is missing and keeps its default 0x500 (see SectionDefaults), while RATE4=0 is stored
    // as 0.
    EXPECT_EQ((std::vector<int32_t>(s.rateCode, s.rateCode + 4)), (std::vector<int32_t>{0x125, 0x500, 0x500, 0}));
    // DR=0x1000 sets all three default rates, then DR_3 replaces the third with 0x250.
    EXPECT_EQ((std::vector<int32_t>(s.defaultRate, s.defaultRate + 3)), (std::vector<int32_t>{0x1000, 0x1000, 0x250}));
    // DM gives the level count, DPIH the row gap and KEYH the list gap.
    EXPECT_EQ(s.levelCount, 4);
    EXPECT_EQ(s.dpiRowGap, 12);
    EXPECT_EQ(s.defaultLevel, 2);
    // The DPI list fills the four levels, 24000 raises no warning for 0x3360, and the fifth entry
    // is 0.
    EXPECT_EQ((std::vector<int32_t>(s.defaultDpi, s.defaultDpi + 5)), (std::vector<int32_t>{800, 1600, 3200, 24000, 0}));
    // DC's twelve numbers make four colours for the four levels: 1,2,3 is 0x030201 and 10,11,12 is
    // 0x0C0B0A.
    EXPECT_EQ(s.defaultColour[0], 0x030201u);
    EXPECT_EQ(s.defaultColour[3], 0x0C0B0Au);
    EXPECT_EQ(s.defaultColour[4], 0xFF00FFu) << "levels past the count keep the built-in colours";
    EXPECT_EQ(s.defaultColour[6], 0u);
    EXPECT_EQ(s.listGap, 8);
    EXPECT_EQ(s.keyMask, 0x41u);
    // MDNUM=6 gives 2 modes where 3 gives 1 in SectionDefaults, and the list top moves from 10 to
    // 35.
    EXPECT_EQ(s.modeCount, 2);
    EXPECT_EQ(s.listTop, 35) << "two key modes leave room for the mode tabs";
    // KM=10 gives 5 buttons.
    EXPECT_EQ(s.buttonCount, 5);
}

TEST_F(MouseCatalogueTest, SectionDefaults) {
    // Only MDNUM is set, so every other field shows its default; MDNUM=3 is one mode.
    EXPECT_TRUE(RunMouse("", "[SENSOR_1]\nSensor=0x3050\nMDNUM=3\n").empty());
    const SensorCfg& s = Slot(1);
    EXPECT_EQ((std::vector<int32_t>(s.rateCode, s.rateCode + 4)), (std::vector<int32_t>{0x125, 0x250, 0x500, 0x1000}));
    EXPECT_EQ((std::vector<int32_t>(s.defaultRate, s.defaultRate + 3)), (std::vector<int32_t>{0x500, 0x500, 0x500}));
    EXPECT_EQ(s.levelCount, 6);
    EXPECT_EQ(s.defaultLevel, -1);
    EXPECT_EQ(s.dpiRowGap, 10);
    EXPECT_EQ((std::vector<int32_t>(s.defaultDpi, s.defaultDpi + 7)),
              (std::vector<int32_t>{750, 1000, 1500, 2000, 2500, 3000, 0}));
    EXPECT_EQ(s.defaultColour[0], 0x0000FFu);
    EXPECT_EQ(s.defaultColour[1], 0xFF0000u);
    EXPECT_EQ(s.defaultColour[3], 0xFFFF00u);
    EXPECT_EQ(s.defaultColour[5], 0xFFFFFFu);
    EXPECT_EQ(s.listGap, 6);
    EXPECT_EQ(s.modeCount, 1);
    EXPECT_EQ(s.listTop, 10);
    // Without KM the button count is 7.
    EXPECT_EQ(s.buttonCount, 7);
}

TEST_F(MouseCatalogueTest, StepListsAndTheirCodes) {
    std::string steps, codes;
    // DPISET gets 20 steps, 100 to 2000, and DPIHW gets 19 codes, 41 to 59, one short.
    for (int i = 1; i <= 20; ++i) {
        steps += std::to_string(i * 100) + (i < 20 ? "," : "");
        if (i < 20) codes += std::to_string(i + 40) + (i < 19 ? "," : "");
    }
    // SnipMenu=1,2 turns the DPI lock on, which makes DPILK be read. Its three codes, like DPIHW's
    // 19, do not match the 20 steps, and each list draws a warning.
    const Messages boxes = RunMouse("SnipMenu=1,2\n", "[SENSOR_1]\nSensor=0x3050\nDPISET=" + steps + "\nDPIHW=" + codes +
                                                          "\nDPILK=9,8,7\nDPI=100,200,300,400,500,600\n");
    EXPECT_EQ(boxes, (Messages{"Warning: DPISET Num != DPIHW Num", "Warning: DPISET Num != DPILK Num"}));
    const SensorDpiTable* t = FindDpiTable(0x3050);
    // The table for 0x3050 now holds the 20 DPISET steps instead of its built-in 11.
    EXPECT_EQ(t->nDpi, 20u);
    EXPECT_EQ(t->dpi[19], 2000u);
    EXPECT_EQ(t->stepCode[0], 41);
    EXPECT_EQ(t->stepCode[18], 59);
    EXPECT_EQ(t->stepCode[19], 0) << "the step the codes left out";
    EXPECT_EQ(t->lockCode[0], 9);
    // Codes past those given stay 0, as in lockCode[3] and stepCode[19].
    EXPECT_EQ(t->lockCode[3], 0);
    // 1900 is step index 18, whose DPIHW code is 59.
    EXPECT_EQ(StepCodeOf(0x3050, 1900), 59);
}

TEST_F(MouseCatalogueTest, StepCodesWithoutTheirKeysAreStepNumbers) {
    // Without the DPI-lock menu, DPILK is not read at all.
    EXPECT_TRUE(RunMouse("Sensor=0x3310\n", "[SENSOR_1]\nSensor=0x3310\nDPILK=9,9\nDPI=500,800,1000,1200,1600,2000\n").empty());
    // No DPISET, DPIHW or DPILK is read, so 0x3310's codes are the 1-based step numbers.
    const SensorDpiTable* t = FindDpiTable(0x3310);
    EXPECT_EQ(t->stepCode[0], 1);
    EXPECT_EQ(t->stepCode[12], 13);
    EXPECT_EQ(t->lockCode[0], 1);
}

TEST_F(MouseCatalogueTest, AStepListWithoutNumbersKeepsTheSteps) {
    // DPISET with no number in it leaves 0x3050's built-in steps in place.
    RunMouse("", "[SENSOR_1]\nSensor=0x3050\nDPISET=none\n");
    EXPECT_EQ(FindDpiTable(0x3050)->nDpi, 11u);
}

TEST_F(MouseCatalogueTest, DefaultLevelsThatDoNotFit) {
    // DM=6 with five DPI values is refused, so the levels come from 0x9800's built-ins.
    EXPECT_EQ(RunMouse("Sensor=0x9800\n", "[SENSOR_1]\nSensor=0x9800\nDM=6\nDPI=1000,2000,3000,4000,5000\n"),
              (Messages{"Warning: DPI != DM."}));
    EXPECT_EQ((std::vector<int32_t>(Slot(1).defaultDpi, Slot(1).defaultDpi + 7)),
              (std::vector<int32_t>{1000, 1500, 2000, 3000, 5000, 8200, 0}));

    // 1234 is not one of 0x9800's steps; it warns but is stored.
    EXPECT_EQ(RunMouse("Sensor=0x9800\n", "[SENSOR_1]\nSensor=0x9800\nDM=2\nDPI=1000,1234\n"),
              (Messages{"Warning: Wrong default dpi value: 1234"}));
    EXPECT_EQ(Slot(1).defaultDpi[1], 1234) << "the value stays";

    // A sensor without built-in levels and no DPI list: every level is 0, and says so.
    EXPECT_EQ(RunMouse("Sensor=0x3310\n", "[SENSOR_1]\nSensor=0x3310\nDM=2\n"),
              (Messages{"Warning: Wrong default dpi value: 0", "Warning: Wrong default dpi value: 0"}));

    // A colour list of the wrong length keeps the built-in colours.
    RunMouse("", "[SENSOR_1]\nSensor=0x3050\nDC=1,2,3\n");
    // DC=1,2,3 makes one colour where SENSOR_1 has 6 levels, so the list is ignored without a
    // message.
    EXPECT_EQ(Slot(1).defaultColour[0], 0x0000FFu);
}

TEST_F(MouseCatalogueTest, OddKeyCountEndsTheSectionBeforeTheKeyTables) {
    // KM=13 is odd, which ends the section: K1_1 and Mark1 are never read and the button count is
    // 0. The slot keeps its id and the default mode count of 3.
    EXPECT_TRUE(RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=13\nK1_1=1,11,0,0\nMark1=1,2,3,4\n").empty());
    const SensorCfg& s = Slot(1);
    EXPECT_EQ(s.sensorId, 0x3050u) << "the slot stays, with what was read";
    EXPECT_EQ(s.modeCount, 3);
    EXPECT_EQ(s.buttonCount, 0);
    EXPECT_EQ(s.keyTable[0][0].funid, 0u);
    EXPECT_EQ(s.markRect[0], Rect{});

    // KM=44 means 22 buttons, more than the page has, and ends the section the same way.
    RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=44\nK1_1=1,11,0,0\n");
    EXPECT_EQ(Slot(1).buttonCount, 0) << "22 buttons are more than the page has";
    EXPECT_EQ(Slot(1).keyTable[0][0].funid, 0u);

    // MDNUM=5 is neither 3 nor 6 and ends the section before KEYY and the keys, leaving the mode
    // count and list top at 0.
    RunMouse("", "[SENSOR_1]\nSensor=0x3050\nMDNUM=5\nKEYY=99\nK1_1=1,11,0,0\n");
    EXPECT_EQ(Slot(1).modeCount, 0);
    EXPECT_EQ(Slot(1).listTop, 0);
    EXPECT_EQ(Slot(1).listGap, 6) << "read before the mode count";
    EXPECT_EQ(Slot(1).keyTable[0][0].funid, 0u);
}

// Makes lines Kk_mode=1,11,0,k-1 for buttons first to last, so each button's matrix index is its
// 0-based number.
std::string Buttons(int mode, int first, int last) {
    std::string s;
    for (int k = first; k <= last; ++k) s += "K" + std::to_string(k) + "_" + std::to_string(mode) + "=1,11,0," + std::to_string(k - 1) + "\n";
    return s;
}

TEST_F(MouseCatalogueTest, ModesWithoutKeysCopyModeOne) {
    // KM=14 gives 7 buttons, all given for mode 1. Modes 2 and 3 have none, so each becomes a copy
    // of mode 1.
    EXPECT_TRUE(RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=14\n" + Buttons(1, 1, 7)).empty());
    const SensorCfg& s = Slot(1);
    EXPECT_EQ(s.buttonCount, 7);
    for (int m = 0; m < 3; ++m) {
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(s.keyTable[m][k].funid, 0x01000011u) << m << "/" << k;
            EXPECT_EQ(s.keyTable[m][k].nMatrixIndex, k) << m << "/" << k;
        }
        EXPECT_EQ(s.keyTable[m][7].funid, 0u);
    }
}

TEST_F(MouseCatalogueTest, FewerKeysThanButtons) {
    // KM=16 asks for 8 buttons but mode 1 gives 7. This is reported, and the 7 are still kept and
    // copied into mode 3.
    EXPECT_EQ(RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=16\n" + Buttons(1, 1, 7)), (Messages{"Error: Key num to small"}));
    EXPECT_EQ(Slot(1).keyTable[0][6].funid, 0x01000011u) << "the keys given are kept";
    EXPECT_EQ(Slot(1).keyTable[2][6].funid, 0x01000011u);
}

TEST_F(MouseCatalogueTest, ALaterModeKeepsButtonsItLeavesOut) {
    // Ki_m is button i of mode m. KM=4 gives 2 buttons; mode 1 gives both and mode 2 gives only
    // its second.
    const Messages boxes = RunMouse("", "[SENSOR_1]\nSensor=0x3050\nKM=4\nK1_1=1,11,0,0\nK2_1=1,13,0,1\nK2_2=4,22,0,1\n");
    EXPECT_EQ(boxes, (Messages{"Error: Key num to small"})) << "mode 2 gives one of its two buttons";
    const SensorCfg& s = Slot(1);
    EXPECT_EQ(s.keyTable[1][0].funid, 0x01000011u) << "button 1 of mode 2 keeps mode 1's";
    EXPECT_EQ(s.keyTable[1][1].funid, 0x04000022u);
    EXPECT_EQ(s.keyTable[2][0].funid, 0x01000011u) << "mode 3 has no keys: a copy of mode 1";
    EXPECT_EQ(s.keyTable[2][1].funid, 0x01000013u);
}

TEST_F(MouseCatalogueTest, KeyValueFormat) {
    // K values are a type, a hex code, hex modifier bits and a hex matrix index.
    const Messages boxes = RunMouse(
        "", "[SENSOR_1]\nSensor=0x3050\nKM=16\n"
            "K1_1=2,41,3,0\nK2_1=2,41,1f,1\nK3_1=8,a6,3,2\nK4_1=8,a8,3,3\nK5_1=1,111,0,104\nK6_1=8,ad,77,5\n"
            "K7_1=5,0,0,6\nK8_1=1,11,0\n");
    EXPECT_EQ(boxes, (Messages{"Error: Key num to small"})) << "K8_1 has three numbers and is not counted";
    const KeyEntry(&t)[kMouseButtons] = Slot(1).keyTable[0];
    // Type 2 is stored as 0x020000A1 with the code in key1, unlike KBKEY's 0x020000A0.
    EXPECT_EQ(t[0].funid, 0x020000A1u);
    EXPECT_EQ(t[0].key1, 0x41);
    EXPECT_EQ(t[0].bModifier, 0x03);
    EXPECT_EQ(t[1].bModifier, 0x0F) << "only the left-hand modifier bits";
    EXPECT_EQ(t[1].nMatrixIndex, 1);
    EXPECT_EQ(t[2].funid, 0x080000A6u);
    EXPECT_EQ(t[2].dwParam, 3u);
    EXPECT_EQ(t[3].funid, 0x080000A8u);
    EXPECT_EQ(t[3].dwParam, 0u) << "only the DPI lock, fire and device functions take a parameter";
    EXPECT_EQ(t[4].funid, 0x01000011u) << "the code's low byte";
    // 104 is read as hex, 0x104, and keeps its low byte 4; likewise 111 gives 0x11.
    EXPECT_EQ(t[4].nMatrixIndex, 4) << "the index's low byte";
    EXPECT_EQ(t[5].dwParam, 0x77u);
    EXPECT_EQ(t[6].funid, 0x05000000u);
    EXPECT_EQ(t[7].funid, 0u);
}

TEST_F(MouseCatalogueTest, MarksStopAtTheFirstMissingOne) {
    const Messages boxes = RunMouse(
        "", "[SENSOR_1]\nSensor=0x3050\nMark1=10,20,30,40\nMark2=1,2,3\nMark4=1,1,1,1\n");
    EXPECT_EQ(boxes, (Messages{"Error: Mark value error"}));
    const SensorCfg& s = Slot(1);
    // Marks are x, y, width, height: 10 + 30 = 40 and 20 + 40 = 60 give the right and bottom.
    EXPECT_EQ(s.markRect[0], (Rect{10, 20, 40, 60}));
    // Mark2 has three numbers, so it is refused and stays empty.
    EXPECT_EQ(s.markRect[1], Rect{});
    EXPECT_EQ(s.markRect[3], Rect{}) << "mark 3 is missing, so mark 4 is not read";
}

TEST_F(MouseCatalogueTest, ButtonLayoutGivesRowsAndChecksMatrixIndexes) {
    const Messages boxes = RunMouse(
        "", "[SENSOR_1]\nSensor=0x3050\nKM=6\nKEYY=50\nKEYH=4\n"
            "K1_1=1,11,0,0\nK2_1=1,11,0,1\nK3_1=1,11,0,1\n"
            "K1_2=1,11,0,0\nK2_2=1,11,0,1\nK3_2=1,11,0,1\n"
            "K1_3=1,11,0,0\nK2_3=1,11,0,1\nK3_3=1,11,0,4\n");
    // Button 3 has index 1 in modes 1 and 2 but 4 in mode 3. This is reported once, and the
    // indexes are stored as given.
    EXPECT_EQ(boxes, (Messages{"Warning: Matrix index repeat"})) << "button 3: (1 + 1 + 4) / 3 is not 1";
    for (int m = 0; m < 3; ++m) {
        // The laid-out tables live in gVar.ms. Rows start at KEYY 50, are 25 high and are 29 apart
        // with KEYH 4, so row 20 starts at 50 + 20 * 29 = 630.
        EXPECT_EQ(gVar.ms.keyTable[m][0].rc, (Rect{45, 50, 224, 75}));
        EXPECT_EQ(gVar.ms.keyTable[m][1].rc, (Rect{45, 79, 224, 104}));
        EXPECT_EQ(gVar.ms.keyTable[m][20].rc, (Rect{45, 630, 224, 655}));
        EXPECT_EQ(gVar.ms.keyTable[m][0].funid, 0x01000011u);
    }
    EXPECT_EQ(gVar.ms.keyTable[2][2].nMatrixIndex, 4);
    EXPECT_EQ(Slot(1).keyTable[0][0].rc, Rect{}) << "the sensor's own tables keep no layout";

    // Re-laid after a sensor change: the current tables follow the new sensor.
    test::BoxRecorder later;
    // Slot 2 becomes a 0x3360 sensor with no keys and list top 10. After set_cur_sensor,
    // LayoutMouseButtons fills the current tables from it and lays rows from 10, so row 1 starts
    // at 10 + 25 = 35.
    gVar.sensorCfg[1] = SensorCfg{};
    gVar.sensorCfg[1].sensorId = 0x3360;
    gVar.sensorCfg[1].listTop = 10;
    set_cur_sensor(0x3360);
    LayoutMouseButtons();
    EXPECT_EQ(gVar.ms.keyTable[0][0].funid, 0u);
    EXPECT_EQ(gVar.ms.keyTable[0][1].rc, (Rect{45, 35, 224, 60}));
    // The switch raises no message because 0x3360 now has a slot.
    EXPECT_TRUE(later.Boxes().empty());
}

}  // namespace
}  // namespace pexon
