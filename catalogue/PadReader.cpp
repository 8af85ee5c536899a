/*
 * Reads the PAD section into gVar.pad: USB ids, the effect switch, identity bytes, dialog and
 * effect-grid positions, hexadecimal LED parameters and the effect grid width, each falling back
 * to the default written here.
 */
#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/ValueSyntax.h"

namespace pexon {
namespace {
constexpr const char* kPad = "PAD";
}  // namespace

void ReadPad(const IniFile& cfg) {
    PadVars& pad = gVar.pad;
    pad.VID = uint16_t(cfg.GetInt(kPad, "VID", 0));
    pad.PID = uint16_t(cfg.GetInt(kPad, "PID", 0));
    pad.ShowEffect = cfg.GetInt(kPad, "ShowEffect", 0);
    // A malformed identity is not reported; the bytes read before the fault stay.
    ReadByteList(16, pad.PSD, kPadPsdBytes, cfg.GetString(kPad, "PSD", u"", kDefaultBufferSize));
    ReadPoint("ptPadDlg", cfg, pad.ptPadDlg, 360, 100, kPad);
    // LED parameters are hexadecimal, as for the mouse.
    ReadList(16, pad.LedParam, kLedParamValues, cfg.GetString(kPad, "LedParam", u"", kDefaultBufferSize));
    ReadPoint("ptEft1", cfg, pad.ptEft1, 23, 47, kPad);
    ReadPoint("ptEft2", cfg, pad.ptEft2, 484, 372, kPad);
    // Grid width defaults to 16 pixels.
    pad.EftGridW = cfg.GetInt(kPad, "EftGridW", 16);
}

}  // namespace pexon
