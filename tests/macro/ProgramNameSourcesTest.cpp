// Function names from the running program: the reference language file and catalogue loaded
// as start-up loads them, the macro list in memory.
#include "macro/ProgramNameSources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/TextTable.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "keys/FunctionName.h"
#include "macro/MacroList.h"
#include "macro/MacroRecord.h"
#include "platform/PlainBox.h"

namespace pexon::test {
namespace {

KeyEntry Entry(uint32_t kind, uint32_t value, uint32_t param = 0) {
    KeyEntry entry;
    entry.funid = MakeFunid(kind, value);
    entry.dwParam = param;
    return entry;
}

class ProgramNameSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        gVar.ProgramFolder = PEXON_TEST_DATA;
        ASSERT_EQ(DataInit(), 1);
        LoadTexts(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
        ASSERT_NE(gVar.pSensorCfg, nullptr);
        ASSERT_EQ(gVar.pSensorCfg->sensorId, 0x3360u);  // the reference mouse
        macros.Add(NewMacroRecord(u"Reload", 0x4A0101));
        macros.Add(NewMacroRecord(u"Reload twice", 0x4A0102));
    }
    void TearDown() override {
        Texts().Clear();
        gVar = GlobalVars{};
        SetPlainBoxHandler(m_savedBox);
    }

    MacroList macros;
    CProgramNameSources names{macros};

private:
    PlainBoxHandler m_savedBox;
};

TEST_F(ProgramNameSourcesTest, NamesComeFromTheReferenceTextsCatalogueAndMacros) {
    KeyEntry macro = Entry(kKindMacro, 0);
    macro.dwMacroId = 0x4A0102;
    KeyEntry deletedMacro = macro;
    deletedMacro.dwMacroId = 0x4A0199;
    KeyEntry fireTilt = Entry(kKindSpecial, kSpecialFire, uint32_t(kFireTilt1) << 16);
    KeyEntry combo = Entry(kKindKey, 0xA1);
    combo.bModifier = 0x21;
    combo.key1 = 'A';

    struct Case {
        KeyEntry entry;
        std::u16string name;
    };
    const Case cases[] = {
        {Entry(kKindMouseButton, kMouseLeftClick), u"Left click"},
        {Entry(kKindSpecial, kMouseRightClick), u"Right click"},  // the value decides
        {Entry(kKindLaunch, kMediaCalculator), u"Calculator"},
        {Entry(kKindSpecial, kSpecialDpiUp), u"DPI up"},
        {Entry(kKindSpecial, kSpecialSpeedUp), u"Speed +"},
        {Entry(kKindSpecial, kSpecialBrightnessDown), u"Brightness -"},
        {Entry(kKindSpecial, kSpecialKeyboard176), u"Next lighting effect"},  // tc_msg16
        {fireTilt, u"Fire key - Tilt left"},
        {combo, u"L-Ctrl + R-Shift + A"},
        // Steps of the 0x3360 sensor counted from 1: 500, 800, 1000 ... 24000 (the 21st).
        {Entry(kKindSpecial, kSpecialDpiLock, 3), u"Sniper DPI - 1000"},
        {Entry(kKindSpecial, kSpecialDpiLock, 21), u"Sniper DPI - 24000"},
        {Entry(kKindSpecial, kSpecialDpiLock, 22), u"Sniper DPI - 0"},
        {macro, u"Macro - Reload twice"},
        {deletedMacro, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FunctionName(c.entry, names), c.name) << std::hex << c.entry.funid;
    }
}

TEST_F(ProgramNameSourcesTest, FollowTheRunningProgram) {
    // A macro added to the library, or renamed, is named at once; one removed is gone.
    EXPECT_EQ(names.MacroName(0x4A0103), std::nullopt);
    MacroRecord added = NewMacroRecord(u"Build", 0x4A0103);
    macros.Add(added);
    EXPECT_EQ(names.MacroName(0x4A0103), u"Build");
    SetMacroName(*macros.FindById(0x4A0103), u"Build all");
    EXPECT_EQ(names.MacroName(0x4A0103), u"Build all");
    macros.RemoveById(0x4A0101);
    EXPECT_EQ(names.MacroName(0x4A0101), std::nullopt);

    // The current sensor is the one the catalogue has selected now.
    EXPECT_EQ(names.DpiOfCurrentStep(0), 500u);
    set_cur_sensor(0x3325);
    ASSERT_NE(gVar.pSensorCfg, nullptr);
    EXPECT_EQ(names.DpiOfCurrentStep(0), DpiOfStep(0x3325, 0));
    EXPECT_NE(names.DpiOfCurrentStep(0), 500u);
    gVar.pSensorCfg = nullptr;
    EXPECT_EQ(names.DpiOfCurrentStep(0), 0u);
    EXPECT_EQ(FunctionName(Entry(kKindSpecial, kSpecialDpiLock, 1), names), u"Sniper DPI - 0");

    // Step numbers far past any table.
    gVar.pSensorCfg = &gVar.sensorCfg[0];
    EXPECT_EQ(names.DpiOfCurrentStep(0xFFFFFFFFu), 0u);

    // A key text.xml lacks is empty; another language file is read at once.
    EXPECT_EQ(names.Text("tc_no_such_text"), u"");
    Texts().LoadFromBytes("<text><config><tc_click>Clic gauche</tc_click></config></text>");
    EXPECT_EQ(FunctionName(Entry(kKindMouseButton, kMouseLeftClick), names), u"Clic gauche");
}

}  // namespace
}  // namespace pexon::test
