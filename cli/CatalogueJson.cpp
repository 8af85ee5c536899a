/*
 * Converts the loaded catalogue into nlohmann ordered JSON, so members come out in the order they
 * are inserted here. CatalogueJson puts the folders first, lifts the options into the top level,
 * then adds one object per section. The section builders share small helpers for points,
 * rectangles, fixed arrays and key entries, and UTF-16 strings are turned into UTF-8 on the way.
 */
#include "cli/CatalogueJson.h"

#include "platform/Text.h"

namespace pexon::cli {
namespace {

Json PointJson(const Point& p) { return Json::array({p.x, p.y}); }
Json RectJson(const Rect& r) { return Json::array({r.left, r.top, r.right, r.bottom}); }
// Catalogue strings are UTF-16 and JSON strings must be UTF-8, so every string field passes
// through here.
std::string Str(const std::u16string& s) { return Utf16ToUtf8(s); }

template <typename T, size_t N>
Json ArrayJson(const T (&values)[N], size_t count = N) {
    Json a = Json::array();
    for (size_t i = 0; i < count && i < N; ++i) a.push_back(values[i]);
    return a;
}

// Gives one array per key mode, each holding every button slot of that mode whether used or not,
// so the shape is always kMouseKeyModes by kMouseButtons.
Json KeyTablesJson(const KeyEntry (&tables)[kMouseKeyModes][kMouseButtons]) {
    Json modes = Json::array();
    for (const auto& mode : tables) {
        Json buttons = Json::array();
        for (const KeyEntry& e : mode) buttons.push_back(KeyEntryJson(e));
        modes.push_back(std::move(buttons));
    }
    return modes;
}

Json LedOptionJson(const LedOption& o) {
    return Json{{"speed", o.speed},
                {"brightness", o.brightness},
                {"direction", o.direction},
                {"colourCycle", o.colourCycle},
                {"colourCount", o.colourCount},
                {"colour", ArrayJson(o.colour)}};
}

// Each game group becomes an object that pairs its colour-index row with its key row, in group
// order 0..kGameGroups-1.
Json GameGroupsJson(const KeyboardVars& kb) {
    Json groups = Json::array();
    for (int g = 0; g < kGameGroups; ++g) {
        groups.push_back(Json{{"GsColorIndex", ArrayJson(kb.GsColorIndex[g])}, {"GaoshouKey", ArrayJson(kb.GaoshouKey[g])}});
    }
    return groups;
}

}  // namespace

// The Fn layer is nested under "fn" with the same field names as the base layer; rc, nMatrixIndex
// and nFnSlot are written only for the base entry.
Json KeyEntryJson(const KeyEntry& e) {
    return Json{{"funid", e.funid},
                {"rc", RectJson(e.rc)},
                {"nMatrixIndex", e.nMatrixIndex},
                {"dwMacroId", e.dwMacroId},
                {"bModifier", e.bModifier},
                {"key1", e.key1},
                {"key2", e.key2},
                {"bModifierVk", e.bModifierVk},
                {"dwParam", e.dwParam},
                {"nFnSlot", e.nFnSlot},
                {"fn",
                 {{"funid", e.fn.funid},
                  {"dwMacroId", e.fn.dwMacroId},
                  {"bModifier", e.fn.bModifier},
                  {"key1", e.fn.key1},
                  {"key2", e.fn.key2},
                  {"bModifierVk", e.fn.bModifierVk},
                  {"dwParam", e.fn.dwParam}}}};
}

// Colour fields are written as plain numbers, not as [r, g, b], so a value of 0x0000FF00 means
// pure green.
Json OptionsJson(const CatalogueVars& v) {
    return Json{{"Debug", v.Debug},
                {"Suwnd", v.Suwnd},
                {"MatchStr", v.MatchStr},
                {"BtnTips", v.BtnTips},
                {"ApplyNow", v.ApplyNow},
                {"FontName", Str(v.FontName)},
                {"appdir", Str(v.appdir)},
                {"TrayIcon", v.TrayIcon},
                {"GoWithNoDev", v.GoWithNoDev},
                {"FrameDebug", v.FrameDebug},
                {"ShowDevList", v.ShowDevList},
                {"PopWndTrans", v.PopWndTrans},
                {"ClrPopWndBkg", v.ClrPopWndBkg},
                {"ClrPopWndFrame", v.ClrPopWndFrame},
                {"ProfileGpY", v.ProfileGpY},
                {"DevListGpY", v.DevListGpY},
                {"ptKeyMsDlg", PointJson(v.ptKeyMsDlg)},
                {"ptMsMarkDlg", PointJson(v.ptMsMarkDlg)},
                {"ptMinBtn", PointJson(v.ptMinBtn)},
                {"ptDpiDlg", PointJson(v.ptDpiDlg)},
                {"ptResetBtn", PointJson(v.ptResetBtn)},
                {"rcHomePageBtn", RectJson(v.rcHomePageBtn)},
                {"MsFw", v.MsFw},
                {"KbFw", v.KbFw},
                {"PadFw", v.PadFw},
                {"Txt_clr", v.Txt_clr},
                {"Btn_txt_clr_nr", v.Btn_txt_clr_nr},
                {"Btn_txt_clr_ov", v.Btn_txt_clr_ov},
                {"Btn_txt_clr_dn", v.Btn_txt_clr_dn},
                {"Menu_txt_clr_nr", v.Menu_txt_clr_nr},
                {"Menu_txt_clr_ov", v.Menu_txt_clr_ov},
                {"Menu_txt_clr_dn", v.Menu_txt_clr_dn},
                {"LstBox_txt_clr_nr", v.LstBox_txt_clr_nr},
                {"LstBox_txt_clr_dn", v.LstBox_txt_clr_dn},
                {"LstBox_bkg_clr", v.LstBox_bkg_clr},
                {"LstBox_item_clr", v.LstBox_item_clr},
                {"ClrMask", v.ClrMask},
                {"MacroDir", v.MacroDir},
                {"MacroHasMsKey", v.MacroHasMsKey},
                {"ListTrans", v.ListTrans},
                {"MacOperBtn", v.MacOperBtn},
                {"rcMacroList", RectJson(v.rcMacroList)},
                {"rcKeyList", RectJson(v.rcKeyList)},
                {"Macro_Opt_X", v.Macro_Opt_X},
                {"MacProtocol", v.MacProtocol}};
}

// LedOpt becomes an array of objects, one per entry, while the other table members are written in
// full length through ArrayJson.
Json MouseJson(const MouseVars& ms) {
    Json ledOpt = Json::array();
    for (const LedOption& o : ms.LedOpt) ledOpt.push_back(LedOptionJson(o));
    return Json{{"VID", ms.VID},
                {"PID", ms.PID},
                {"USBString", Str(ms.USBString)},
                {"Pop", ms.Pop},
                {"LedMask", ms.LedMask},
                {"ShowEffect", ms.ShowEffect},
                {"ShowDpiColor", ms.ShowDpiColor},
                {"ShowDpiCheck", ms.ShowDpiCheck},
                {"AutoSw", ms.AutoSw},
                {"RgbSW", ms.RgbSW},
                {"PopByte1", ms.PopByte1},
                {"LedOpt", std::move(ledOpt)},
                {"LedParam", ArrayJson(ms.LedParam)},
                {"SnipMenu", ArrayJson(ms.SnipMenu)},
                {"PSD", ArrayJson(ms.PSD)},
                {"Sensor", ms.Sensor},
                {"keyTable", KeyTablesJson(ms.keyTable)}};
}

Json SensorDpiTablesJson(const CatalogueVars& v) {
    Json tables = Json::array();
    for (const SensorDpiTable& t : v.sensorDpiTable) {
        // nDpi itself is written unchanged, but the three step arrays are cut to min(nDpi,
        // kMaxDpiSteps). A table with nDpi 5 therefore shows five DPI values, step codes and lock
        // codes. An nDpi above the limit shows the full arrays while its nDpi member states more.
        const size_t n = std::min<size_t>(t.nDpi, kMaxDpiSteps);
        tables.push_back(Json{{"sensorId", t.sensorId},
                              {"nDpi", t.nDpi},
                              {"dpi", ArrayJson(t.dpi, n)},
                              {"stepCode", ArrayJson(t.stepCode, n)},
                              {"lockCode", ArrayJson(t.lockCode, n)}});
    }
    return tables;
}

Json SensorsJson(const CatalogueVars& v) {
    Json sensors = Json::array();
    // Every slot of sensorCfg is written whether used or not, and pSensorCfg below refers to these
    // by position in this array.
    for (const SensorCfg& s : v.sensorCfg) {
        Json marks = Json::array();
        for (const Rect& r : s.markRect) marks.push_back(RectJson(r));
        sensors.push_back(Json{{"sensorId", s.sensorId},
                               {"levelCount", s.levelCount},
                               {"defaultLevel", s.defaultLevel},
                               {"defaultDpi", ArrayJson(s.defaultDpi)},
                               {"defaultColour", ArrayJson(s.defaultColour)},
                               {"dpiRowGap", s.dpiRowGap},
                               {"modeCount", s.modeCount},
                               {"buttonCount", s.buttonCount},
                               {"keyTable", KeyTablesJson(s.keyTable)},
                               {"listTop", s.listTop},
                               {"listGap", s.listGap},
                               {"defaultRate", ArrayJson(s.defaultRate)},
                               {"rateCode", ArrayJson(s.rateCode)},
                               {"keyMask", s.keyMask},
                               {"markRect", std::move(marks)}});
    }
    return sensors;
}

Json KeyboardJson(const KeyboardVars& kb) {
    Json points = Json::array();
    // Enter-key points stop at nPoints or at kUnRectKeyPoints, whichever comes first, so a
    // catalogue count beyond the array is not followed.
    for (int i = 0; i < kb.UnRectKey.nPoints && i < kUnRectKeyPoints; ++i) points.push_back(PointJson(kb.UnRectKey.EnterPt[i]));
    Json keys = Json::array();
    // All key slots are written whatever nKeyCount says, while the LED list below stops at
    // nLedCount and at kKeyboardKeys.
    for (const KeyEntry& e : kb.keys) keys.push_back(KeyEntryJson(e));
    Json leds = Json::array();
    for (int i = 0; i < kb.nLedCount && i < kKeyboardKeys; ++i) leds.push_back(KeyEntryJson(kb.leds[i]));
    return Json{{"VID", kb.VID},
                {"PID", kb.PID},
                {"USBString", Str(kb.USBString)},
                {"LedMask", kb.LedMask},
                {"ShowEffect", kb.ShowEffect},
                {"ClrKeyOv", kb.ClrKeyOv},
                {"ClrKeyDn", kb.ClrKeyDn},
                {"SpeedNum", kb.SpeedNum},
                {"BriNum", kb.BriNum},
                {"FrameKey", kb.FrameKey},
                {"rcKB", RectJson(kb.rcKB)},
                {"UnRectKey", {{"nMatrixIndex", kb.UnRectKey.nMatrixIndex}, {"EnterPt", std::move(points)}}},
                {"EffectNum", kb.EffectNum},
                {"nColorIndex", kb.nColorIndex},
                {"GaoshouAddr", kb.GaoshouAddr},
                {"GaoshouGroupNum", kb.GaoshouGroupNum},
                {"CustomGp", ArrayJson(kb.CustomGp)},
                {"clrGaoshou", ArrayJson(kb.clrGaoshou)},
                {"gameGroups", GameGroupsJson(kb)},
                {"nKeyCount", kb.nKeyCount},
                {"keys", std::move(keys)},
                {"nLedCount", kb.nLedCount},
                {"leds", std::move(leds)}};
}

Json PadJson(const PadVars& pad) {
    return Json{{"VID", pad.VID},
                {"PID", pad.PID},
                {"ShowEffect", pad.ShowEffect},
                {"PSD", ArrayJson(pad.PSD)},
                {"ptPadDlg", PointJson(pad.ptPadDlg)},
                {"LedParam", ArrayJson(pad.LedParam)},
                {"ptEft1", PointJson(pad.ptEft1)},
                {"ptEft2", PointJson(pad.ptEft2)},
                {"EftGridW", pad.EftGridW}};
}

Json HwParamJson(const HwParam& p) {
    return Json{{"nMinDelay", p.nMinDelay},
                {"nMacroBufferSize", p.nMacroBufferSize},
                {"nMacroSlots", p.nMacroSlots},
                {"nMaxLoop", p.nMaxLoop},
                {"nMaxDelay", p.nMaxDelay},
                {"nMaxEvents", p.nMaxEvents}};
}

Json CatalogueJson(const GlobalVars& v, const HwParam& p) {
    // ProgramFolder and DataFolder go first and are written through their string() form rather
    // than through Str.
    Json out{{"ProgramFolder", v.ProgramFolder.string()}, {"DataFolder", v.DataFolder.string()}};
    const Json options = OptionsJson(v);
    // The option members are copied in their own order after the two folders; none of their keys
    // repeats a folder key, so nothing is overwritten.
    for (const auto& [key, value] : options.items()) out[key] = value;
    out["MS"] = MouseJson(v.ms);
    out["sensorDpiTables"] = SensorDpiTablesJson(v);
    out["sensors"] = SensorsJson(v);
    // The current sensor is given as its index in sensorCfg, found by pointer difference: pointing
    // at the third slot writes 2, and no current sensor writes null.
    out["pSensorCfg"] = v.pSensorCfg ? Json(v.pSensorCfg - v.sensorCfg) : Json(nullptr);
    out["nCurSensorId"] = v.nCurSensorId;
    out["KB"] = KeyboardJson(v.kb);
    out["PAD"] = PadJson(v.pad);
    // hwParam is the only part taken from the second argument rather than from the fields of v.
    out["hwParam"] = HwParamJson(p);
    return out;
}

}  // namespace pexon::cli
