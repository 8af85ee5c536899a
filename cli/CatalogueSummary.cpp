/*
 * Builds the readable catalogue summary: one line for each device family, with the mouse followed
 * by one line per used sensor slot, then a line on macro limits and one on the message count. A
 * family whose firmware value is 0 prints "not configured" instead of its details. Identity gives
 * each device line the same "vid:pid" form, adding the quoted product string only when there is
 * one.
 */
#include "cli/CatalogueSummary.h"

#include "platform/Text.h"

namespace pexon::cli {
namespace {

std::string Identity(uint16_t vid, uint16_t pid, const std::u16string& product) {
    // Four lowercase hex digits each, so VID 0x1234 and PID 0xab give "1234:00ab".
    std::string s = FormatUtf8("%04x:%04x", vid, pid);
    if (!product.empty()) s += " \"" + Utf16ToUtf8(product) + "\"";
    return s;
}

void AppendMouse(std::string& out, const GlobalVars& v) {
    if (v.MsFw == 0) {
        out += "mouse     not configured\n";
        return;
    }
    out += FormatUtf8("mouse     %s, family %d\n", Identity(v.ms.VID, v.ms.PID, v.ms.USBString).c_str(), v.MsFw);
    for (const SensorCfg& s : v.sensorCfg) {
        // Sensor slots whose sensorId is 0 get no line.
        if (s.sensorId == 0) continue;
        std::string levels;
        // The count is capped at kDpiLevels so a larger levelCount never reads past defaultDpi;
        // three levels 800, 1600 and 3200 print as "800, 1600, 3200".
        for (int i = 0; i < s.levelCount && i < kDpiLevels; ++i) {
            levels += (i ? ", " : "") + std::to_string(s.defaultDpi[i]);
        }
        // "(current)" is chosen by address: only the entry pSensorCfg points at is marked.
        out += FormatUtf8("          sensor 0x%04x%s: %d key mode(s), %d buttons, DPI levels %s\n", s.sensorId,
                          &s == v.pSensorCfg ? " (current)" : "", s.modeCount, s.buttonCount, levels.c_str());
    }
}

}  // namespace

std::string CatalogueSummary(const GlobalVars& v, const HwParam& limits, size_t messageCount) {
    std::string out;
    AppendMouse(out, v);
    if (v.KbFw == 0) {
        out += "keyboard  not configured\n";
    } else {
        out += FormatUtf8("keyboard  %s, family %d: %d keys, %d LEDs, %d effects, %d game groups\n",
                          Identity(v.kb.VID, v.kb.PID, v.kb.USBString).c_str(), v.KbFw, v.kb.nKeyCount,
                          v.kb.nLedCount, v.kb.EffectNum, v.kb.GaoshouGroupNum);
    }
    if (v.PadFw == 0) {
        out += "pad       not configured\n";
    } else {
        // The pad line passes an empty product, so it never shows a quoted name.
        out += FormatUtf8("pad       %s, family %d\n", Identity(v.pad.VID, v.pad.PID, u"").c_str(), v.PadFw);
    }
    out += FormatUtf8("macros    %d device slots of %d bytes, up to %d events, delays %d..%d ms\n", limits.nMacroSlots,
                      limits.nMacroBufferSize, limits.nMaxEvents, limits.nMinDelay, limits.nMaxDelay);
    out += FormatUtf8("messages  %zu while reading\n", messageCount);
    return out;
}

}  // namespace pexon::cli
