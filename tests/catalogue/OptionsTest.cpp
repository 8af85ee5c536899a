// DataInit's program options (section OPT) and the macro limits.
#include <gtest/gtest.h>

#include "catalogue/GlobalVars.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

using test::Messages;

// Each test runs DataInit through the catalogue fixture (Run, RunFolder, Cfg and m_folder), then
// reads the global gVar and hwParam that the run filled in.
class OptionsTest : public test::CatalogueTest {};

// With no Cfg.ini written, the run shows two boxes: one because appdir is empty and one because
// MacProtocol is missing. Every checked field then holds its built-in default.
TEST_F(OptionsTest, MissingCatalogueTakesEveryDefault) {
    EXPECT_EQ(RunFolder(), (Messages{"Error: APPDATA=NULL", "Error: Macro Protocol is unknown"}));
    EXPECT_EQ(gVar.Debug, 0);
    EXPECT_EQ(gVar.TrayIcon, 2);
    EXPECT_EQ(gVar.ShowDevList, 1);
    EXPECT_EQ(gVar.PopWndTrans, 255);
    EXPECT_EQ(gVar.ClrPopWndBkg, 0x00070606u);
    EXPECT_EQ(gVar.ClrPopWndFrame, 0x00232323u);
    EXPECT_EQ(gVar.ProfileGpY, 415);
    EXPECT_EQ(gVar.DevListGpY, 510);
    EXPECT_EQ(gVar.ptKeyMsDlg, (Point{30, 40}));
    EXPECT_EQ(gVar.ptMsMarkDlg, (Point{340, 63}));
    EXPECT_EQ(gVar.ptMinBtn, (Point{960, 12}));
    EXPECT_EQ(gVar.ptDpiDlg, (Point{743, 41}));
    EXPECT_EQ(gVar.ptResetBtn, (Point{795, 600}));
    EXPECT_EQ(gVar.rcHomePageBtn, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(gVar.Txt_clr, 0x00C8C8C8u);
    EXPECT_EQ(gVar.Btn_txt_clr_ov, 0x00FFFFFFu);
    EXPECT_EQ(gVar.Btn_txt_clr_dn, 0x00C89C43u);
    EXPECT_EQ(gVar.Menu_txt_clr_dn, 0x00C89C43u);
    EXPECT_EQ(gVar.LstBox_txt_clr_nr, 0x00C8C8C8u);
    EXPECT_EQ(gVar.LstBox_bkg_clr, 0u);
    EXPECT_EQ(gVar.ClrMask, 0u);
    // The default macro list is 40,46,230,356. The action list and the options column below follow
    // from it by the rule traced in ActionListAndOptionsColumnFollowAGivenMacroList.
    EXPECT_EQ(gVar.rcMacroList, (Rect{40, 46, 230, 356}));
    EXPECT_EQ(gVar.rcKeyList, (Rect{250, 46, 440, 356}));
    EXPECT_EQ(gVar.Macro_Opt_X, 490);
    EXPECT_EQ(gVar.MsFw, 0);
    EXPECT_EQ(gVar.KbFw, 0);
    EXPECT_EQ(gVar.PadFw, 0);
    EXPECT_EQ(gVar.pSensorCfg, nullptr);
    EXPECT_EQ(gVar.kb.nKeyCount, 0);
    EXPECT_EQ(gVar.kb.keys[0].nMatrixIndex, -1) << "unused keyboard entries are no key";
    // Without MsFw or KbFw there are no macro slots, which matches the empty case of the device
    // table further down.
    EXPECT_EQ(hwParam.nMacroSlots, 0);
}

TEST_F(OptionsTest, ReadsEveryOptionGiven) {
    // The section is named in lower case here, and it still matches OPT.
    const Messages boxes = Run(
        "[opt]\n"
        "Debug=1\nSuwnd=1\nMatchStr=1\nBtnTips=1\nApplyNow=1\nFontName=Pexon Sans\nappdir=Vexa\nTrayIcon=3\n"
        "GoWithNoDev=1\nFrameDebug=1\nShowDevList=0\nPopWndTrans=128\nClrPopWndBkg=1,2,3\nClrPopWndFrame=4,5,6\n"
        "ProfileGpY=100\nDevListGpY=200\nptKeyMsDlg=1,2\nptMsMarkDlg=3,4\nptMinBtn=5,6\nptDpiDlg=7,8\nptResetBtn=9,10\n"
        "rcHomePageBtn=10,20,30,40\nTxt_clr=1,1,1\nBtn_txt_clr_nr=2,2,2\nBtn_txt_clr_ov=3,3,3\nBtn_txt_clr_dn=4,4,4\n"
        "Menu_txt_clr_nr=5,5,5\nMenu_txt_clr_ov=6,6,6\nMenu_txt_clr_dn=7,7,7\nLstBox_txt_clr_nr=8,8,8\n"
        "LstBox_txt_clr_dn=9,9,9\nLstBox_bkg_clr=10,10,10\nLstBox_item_clr=11,11,11\nClrMask=255,0,255\nMacroDir=1\n"
        "MacroHasMsKey=0x1F\nListTrans=1\nMacOperBtn=1\nrcMacroList=1,2,3,4\nrcKeyList=5,6,7,8\nMacro_Opt_X=77\n"
        "MacProtocol=2\n");
    // No box appears because appdir is set and protocol 2 is accepted.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gVar.Debug, 1);
    EXPECT_EQ(LogLevel, 1) << "the log opens with Debug";
    EXPECT_EQ(gVar.Suwnd, 1);
    EXPECT_EQ(gVar.MatchStr, 1);
    EXPECT_EQ(gVar.BtnTips, 1);
    EXPECT_EQ(gVar.ApplyNow, 1);
    EXPECT_EQ(gVar.FontName, u"Pexon Sans");
    EXPECT_EQ(gVar.appdir, u"Vexa");
    EXPECT_EQ(gVar.TrayIcon, 3);
    EXPECT_EQ(gVar.GoWithNoDev, 1);
    EXPECT_EQ(gVar.FrameDebug, 1);
    EXPECT_EQ(gVar.ShowDevList, 0);
    EXPECT_EQ(gVar.PopWndTrans, 128);
    // A colour list is red, green, blue, with red in the low byte: 1,2,3 packs to 0x00030201.
    EXPECT_EQ(gVar.ClrPopWndBkg, 0x00030201u);
    EXPECT_EQ(gVar.ClrPopWndFrame, 0x00060504u);
    EXPECT_EQ(gVar.ProfileGpY, 100);
    EXPECT_EQ(gVar.DevListGpY, 200);
    EXPECT_EQ(gVar.ptKeyMsDlg, (Point{1, 2}));
    EXPECT_EQ(gVar.ptMsMarkDlg, (Point{3, 4}));
    EXPECT_EQ(gVar.ptMinBtn, (Point{5, 6}));
    EXPECT_EQ(gVar.ptDpiDlg, (Point{7, 8}));
    EXPECT_EQ(gVar.ptResetBtn, (Point{9, 10}));
    EXPECT_EQ(gVar.rcHomePageBtn, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(gVar.Txt_clr, 0x00010101u);
    EXPECT_EQ(gVar.Btn_txt_clr_nr, 0x00020202u);
    EXPECT_EQ(gVar.Btn_txt_clr_ov, 0x00030303u);
    EXPECT_EQ(gVar.Btn_txt_clr_dn, 0x00040404u);
    EXPECT_EQ(gVar.Menu_txt_clr_nr, 0x00050505u);
    EXPECT_EQ(gVar.Menu_txt_clr_ov, 0x00060606u);
    EXPECT_EQ(gVar.Menu_txt_clr_dn, 0x00070707u);
    EXPECT_EQ(gVar.LstBox_txt_clr_nr, 0x00080808u);
    EXPECT_EQ(gVar.LstBox_txt_clr_dn, 0x00090909u);
    EXPECT_EQ(gVar.LstBox_bkg_clr, 0x000A0A0Au);
    EXPECT_EQ(gVar.LstBox_item_clr, 0x000B0B0Bu);
    EXPECT_EQ(gVar.ClrMask, 0x00FF00FFu);
    EXPECT_EQ(gVar.MacroDir, 1);
    // The value is written with a 0x prefix and still reads as 31.
    EXPECT_EQ(gVar.MacroHasMsKey, 0x1F);
    EXPECT_EQ(gVar.ListTrans, 1);
    EXPECT_EQ(gVar.MacOperBtn, 1);
    // A given rcKeyList and Macro_Opt_X win over the values derived from rcMacroList.
    EXPECT_EQ(gVar.rcMacroList, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(gVar.rcKeyList, (Rect{5, 6, 7, 8}));
    EXPECT_EQ(gVar.Macro_Opt_X, 77);
    EXPECT_EQ(gVar.MacProtocol, 2);
}

TEST_F(OptionsTest, BadValuesShowTheirBoxesInReadingOrder) {
    // The boxes follow the order of the keys in the file: the empty appdir, the one-number point,
    // the two short rectangles, then the protocol. The empty ptDpiDlg, the colour and the
    // oversized ListTrans add no box.
    const Messages boxes = Run(
        "[OPT]\nappdir=\nptMinBtn=5\nptDpiDlg=\nrcHomePageBtn=1,2\nrcMacroList=1,2,3\nMacProtocol=3\n"
        "ClrPopWndBkg=255,0,0\nListTrans=65537\n");
    EXPECT_EQ(boxes, (Messages{"Error: APPDATA=NULL", "Error: Wrong POINT num", "Error: Wrong rect num",
                               "Error: Wrong rect num", "Error: Macro Protocol is unknown"}));
    EXPECT_EQ(gVar.ptMinBtn, (Point{960, 12})) << "a single number keeps the default";
    EXPECT_EQ(gVar.ptDpiDlg, (Point{743, 41})) << "an empty value keeps the default silently";
    EXPECT_EQ(gVar.rcHomePageBtn, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(gVar.rcMacroList, (Rect{40, 46, 230, 356}));
    EXPECT_EQ(gVar.rcKeyList, (Rect{250, 46, 440, 356})) << "the action list follows the macro list";
    // The unknown protocol is still stored; the box is the only reaction to it.
    EXPECT_EQ(gVar.MacProtocol, 3);
    EXPECT_EQ(gVar.ClrPopWndBkg, 255u) << "red in the low byte";
    // 65537 is 0x10001, whose low 16 bits are 1.
    EXPECT_EQ(gVar.ListTrans, 1) << "only the low 16 bits are kept";
}

TEST_F(OptionsTest, ActionListAndOptionsColumnFollowAGivenMacroList) {
    EXPECT_TRUE(Run(Cfg("rcMacroList=10,20,100,300\n")).empty());
    // The action list starts 20 to the right of the macro list's right edge (100 + 20 = 120), is
    // 190 wide (120 + 190 = 310) and keeps the macro list's top and bottom. The options column is
    // 50 past its right edge (310 + 50 = 360). The defaults follow the same rule: 230 gives 250
    // and 440, and 440 gives 490.
    EXPECT_EQ(gVar.rcKeyList, (Rect{120, 20, 310, 300}));
    EXPECT_EQ(gVar.Macro_Opt_X, 360);
}

TEST_F(OptionsTest, FileAndNamesMatchWithoutCase) {
    // The file, section and key names all differ in case from the code's spelling, and each still
    // matches. appdir and protocol 1 keep the run free of boxes.
    m_folder.Write("CFG.INI", "[Opt]\nAPPDIR=Vexa\nmacprotocol=1\nMSFW=0\nkbfw=0\nTrayIcon=1\n");
    EXPECT_TRUE(RunFolder().empty());
    EXPECT_EQ(gVar.appdir, u"Vexa");
    EXPECT_EQ(gVar.TrayIcon, 1);
}

TEST_F(OptionsTest, MacroLimitsFollowTheConfiguredDevices) {
    struct Case {
        const char* devices;
        // The brace lists fill HwParam in member order, so each column has to line up with the
        // fields the loop compares: minimum delay, buffer size, slots, loop, maximum delay,
        // events.
        HwParam expected;
    } cases[] = {
        {"MsFw=3\nKbFw=20\n", {1, 128, 64, 65535, 25627, 32}},
        {"MsFw=3\n", {1, 128, 8, 65535, 25627, 32}},
        {"KbFw=20\n", {1, 256, 32, 65535, 65280, 60}},
        {"", {1, 128, 0, 65535, 0, 0}},
    };
    for (const Case& c : cases) {
        // The boxes are ignored here. Only the limits are compared, and each failure is tagged
        // with the device lines that produced it.
        Run(Cfg(c.devices));
        EXPECT_EQ(hwParam.nMinDelay, c.expected.nMinDelay) << c.devices;
        EXPECT_EQ(hwParam.nMacroBufferSize, c.expected.nMacroBufferSize) << c.devices;
        EXPECT_EQ(hwParam.nMacroSlots, c.expected.nMacroSlots) << c.devices;
        EXPECT_EQ(hwParam.nMaxLoop, c.expected.nMaxLoop) << c.devices;
        EXPECT_EQ(hwParam.nMaxDelay, c.expected.nMaxDelay) << c.devices;
        EXPECT_EQ(hwParam.nMaxEvents, c.expected.nMaxEvents) << c.devices;
    }
}

TEST_F(OptionsTest, RunningAgainStartsFromAClearedCatalogue) {
    // The first run fills in a mouse with a sensor, a keyboard with one key, a pad and a font, so
    // the second run has something to clear.
    Run(Cfg("MsFw=3\nKbFw=20\nPadFw=40\nFontName=First\n",
            "[MS]\nVID=0x1111\n[SENSOR_1]\nSensor=0x3050\n[KB]\nVID=0x2222\n[KBKEY]\nK1=0,0,10,10,2,41,0,5\n"
            "[PAD]\nVID=0x3333\n"));
    ASSERT_EQ(gVar.ms.VID, 0x1111);
    ASSERT_EQ(gVar.kb.nKeyCount, 1);
    ASSERT_NE(gVar.pSensorCfg, nullptr);
    // DataFolder is set by hand between the runs to show that the second run leaves it alone.
    const std::filesystem::path dataFolder = "/tmp/pexon-data";
    gVar.DataFolder = dataFolder;

    // An empty Cfg gives nothing to read, so anything left over from the first run would show in
    // the checks below.
    Run(Cfg(""));
    EXPECT_EQ(gVar.FontName, u"");
    EXPECT_EQ(gVar.ms.VID, 0);
    EXPECT_EQ(gVar.sensorCfg[0].sensorId, 0u);
    EXPECT_EQ(gVar.pSensorCfg, nullptr);
    EXPECT_EQ(gVar.kb.VID, 0);
    EXPECT_EQ(gVar.kb.nKeyCount, 0);
    EXPECT_EQ(gVar.kb.keys[0].funid, 0u);
    // Cleared key entries go back to matrix index -1, the mark of no key, rather than to 0.
    EXPECT_EQ(gVar.kb.keys[0].nMatrixIndex, -1);
    EXPECT_EQ(gVar.pad.VID, 0);
    EXPECT_EQ(gVar.ProgramFolder, m_folder.Path()) << "the folders are not catalogue data";
    EXPECT_EQ(gVar.DataFolder, dataFolder);
    // gVar lives beyond this test, so the hand-set folder is cleared for the tests that come after
    // it.
    gVar.DataFolder.clear();
}

}  // namespace
}  // namespace pexon
