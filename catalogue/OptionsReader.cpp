/*
 * Reads the OPT section into gVar: debug and window switches, font and data folder, colours and
 * positions of the interface, the firmware numbers of mouse, keyboard and pad, and the macro
 * lists' geometry and protocol. Missing keys take the defaults written here; a few bad values
 * raise a plain box and reading continues. FillHwParam then derives the macro limits from MsFw and
 * KbFw, so it has to run after ReadOptions.
 */
#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"

namespace pexon {
namespace {

constexpr const char* kOpt = "OPT";
constexpr Rect kDefaultMacroList{40, 46, 230, 356};

}  // namespace

void ReadOptions(const IniFile& cfg) {
    CatalogueVars& v = gVar;
    v.Debug = cfg.GetInt(kOpt, "Debug", 0);
    LogOpen(v.Debug);  // everything read after this may log
    v.Suwnd = cfg.GetInt(kOpt, "Suwnd", 0);
    v.MatchStr = cfg.GetInt(kOpt, "MatchStr", 0);
    v.BtnTips = cfg.GetInt(kOpt, "BtnTips", 0);
    v.ApplyNow = cfg.GetInt(kOpt, "ApplyNow", 0);
    v.FontName = cfg.GetString(kOpt, "FontName", u"", kCatalogueStringBuffer);
    v.appdir = cfg.GetString(kOpt, "appdir", u"", kCatalogueStringBuffer);
    // A missing data folder is only reported; reading goes on with an empty appdir.
    if (v.appdir.empty()) PlainBox(u"Error", u"APPDATA=NULL");
    v.TrayIcon = cfg.GetInt(kOpt, "TrayIcon", 2);
    v.GoWithNoDev = cfg.GetInt(kOpt, "GoWithNoDev", 0);
    v.FrameDebug = cfg.GetInt(kOpt, "FrameDebug", 0);
    v.ShowDevList = cfg.GetInt(kOpt, "ShowDevList", 1);
    v.PopWndTrans = cfg.GetInt(kOpt, "PopWndTrans", 255);
    v.ClrPopWndBkg = ReadColour("ClrPopWndBkg", cfg, MakeRgb(6, 6, 7), kOpt);
    v.ClrPopWndFrame = ReadColour("ClrPopWndFrame", cfg, MakeRgb(35, 35, 35), kOpt);
    v.ProfileGpY = cfg.GetInt(kOpt, "ProfileGpY", 415);
    v.DevListGpY = cfg.GetInt(kOpt, "DevListGpY", 510);
    ReadPoint("ptKeyMsDlg", cfg, v.ptKeyMsDlg, 30, 40, kOpt);
    ReadPoint("ptMsMarkDlg", cfg, v.ptMsMarkDlg, 340, 63, kOpt);
    ReadPoint("ptMinBtn", cfg, v.ptMinBtn, 960, 12, kOpt);
    ReadPoint("ptDpiDlg", cfg, v.ptDpiDlg, 743, 41, kOpt);
    ReadPoint("ptResetBtn", cfg, v.ptResetBtn, 795, 600, kOpt);
    // A missing home-page button rectangle becomes an all-zero rectangle.
    if (!ReadRect("rcHomePageBtn", cfg, v.rcHomePageBtn, kOpt)) v.rcHomePageBtn = Rect{};
    v.MsFw = cfg.GetInt(kOpt, "MsFw", 0);
    v.KbFw = cfg.GetInt(kOpt, "KbFw", 0);
    v.PadFw = cfg.GetInt(kOpt, "PadFw", 0);
    v.Txt_clr = ReadColour("Txt_clr", cfg, MakeRgb(200, 200, 200), kOpt);
    v.Btn_txt_clr_nr = ReadColour("Btn_txt_clr_nr", cfg, MakeRgb(200, 200, 200), kOpt);
    v.Btn_txt_clr_ov = ReadColour("Btn_txt_clr_ov", cfg, MakeRgb(255, 255, 255), kOpt);
    v.Btn_txt_clr_dn = ReadColour("Btn_txt_clr_dn", cfg, MakeRgb(67, 156, 200), kOpt);
    v.Menu_txt_clr_nr = ReadColour("Menu_txt_clr_nr", cfg, MakeRgb(200, 200, 200), kOpt);
    v.Menu_txt_clr_ov = ReadColour("Menu_txt_clr_ov", cfg, MakeRgb(255, 255, 255), kOpt);
    v.Menu_txt_clr_dn = ReadColour("Menu_txt_clr_dn", cfg, MakeRgb(67, 156, 200), kOpt);
    v.LstBox_txt_clr_nr = ReadColour("LstBox_txt_clr_nr", cfg, MakeRgb(200, 200, 200), kOpt);
    v.LstBox_txt_clr_dn = ReadColour("LstBox_txt_clr_dn", cfg, MakeRgb(0, 0, 0), kOpt);
    v.LstBox_bkg_clr = ReadColour("LstBox_bkg_clr", cfg, MakeRgb(0, 0, 0), kOpt);
    v.LstBox_item_clr = ReadColour("LstBox_item_clr", cfg, MakeRgb(0, 0, 0), kOpt);
    v.ClrMask = ReadColour("ClrMask", cfg, 0, kOpt);
    v.MacroDir = cfg.GetInt(kOpt, "MacroDir", 0);
    v.MacroHasMsKey = cfg.GetInt(kOpt, "MacroHasMsKey", 0);
    // Only the low 16 bits of the value are kept.
    v.ListTrans = uint16_t(cfg.GetInt(kOpt, "ListTrans", 0) & 0xFFFF);
    v.MacOperBtn = cfg.GetInt(kOpt, "MacOperBtn", 0);
    if (!ReadRect("rcMacroList", cfg, v.rcMacroList, kOpt)) v.rcMacroList = kDefaultMacroList;
    // The action list sits 20 pixels right of the macro list and shares its height.
    if (!ReadRect("rcKeyList", cfg, v.rcKeyList, kOpt)) {
        // With the default macro list {40, 46, 230, 356} this gives {250, 46, 420, 356}.
        v.rcKeyList = Rect{WrapAdd(v.rcMacroList.right, 20), v.rcMacroList.top, WrapAdd(v.rcMacroList.right, 210),
                           v.rcMacroList.bottom};
    }
    // Defaults to 50 pixels right of the action list, 470 with both lists at their defaults, so
    // the action list must be settled first.
    v.Macro_Opt_X = cfg.GetInt(kOpt, "Macro_Opt_X", WrapAdd(v.rcKeyList.right, 50));
    v.MacProtocol = cfg.GetInt(kOpt, "MacProtocol", 0);
    // Any protocol other than 1 or 2 is reported but kept.
    if (v.MacProtocol != 1 && v.MacProtocol != 2) PlainBox(u"Error", u"Macro Protocol is unknown");
}

// Only whether MsFw and KbFw are non-zero matters; PadFw plays no part in the limits.
void FillHwParam() {
    const bool mouse = gVar.MsFw != 0;
    const bool keyboard = gVar.KbFw != 0;
    HwParam p;
    // The minimum delay and the loop limit are the same in every case.
    p.nMinDelay = 1;
    p.nMaxLoop = 65535;
    if (mouse && keyboard) {
        p.nMacroBufferSize = 128;
        p.nMacroSlots = 64;
        p.nMaxDelay = 25627;
        p.nMaxEvents = 32;
    } else if (mouse) {
        p.nMacroBufferSize = 128;
        p.nMacroSlots = 8;
        p.nMaxDelay = 25627;
        p.nMaxEvents = 32;
    } else if (keyboard) {
        p.nMacroBufferSize = 256;
        p.nMacroSlots = 32;
        p.nMaxDelay = 65280;
        p.nMaxEvents = 60;
    } else {
        // With neither firmware set, macros get no slots, delay or events; the buffer size still
        // stays 128.
        p.nMacroBufferSize = 128;
        p.nMacroSlots = 0;
        p.nMaxDelay = 0;
        p.nMaxEvents = 0;
    }
    // The limits replace hwParam all at once.
    hwParam = p;
}

}  // namespace pexon
