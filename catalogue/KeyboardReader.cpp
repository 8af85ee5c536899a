/*
 * Reads the KB section of the catalogue into gVar.kb: USB identity, lighting counts, the
 * keyboard's rectangle, an optional outline for one odd-shaped key, and the game groups' colours
 * and key lists, then hands over to ReadKeyboardKeys for KBKEY. Each part falls back to a default
 * when its key is missing, and a bad value only raises a plain box, so reading always goes on.
 * ReadKeyboardList is the shared list parser that reports a bad piece but keeps the numbers before
 * it.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

constexpr const char* kKb = "KB";
constexpr Rect kDefaultKeyboardRect{280, 180, 954, 365};
constexpr int kUnRectKeyValues = 50;
// The outline must at least be a closed triangle: three corners and the first again.
constexpr int kMinUnRectPoints = 4;
constexpr uint8_t kMaxEffectNum = 17;
constexpr uint8_t kMaxColorIndex = 6;
constexpr int kGroupColourValues = 3 * kGameGroupColours;

void ReadKeyboardRect(const IniFile& cfg, KeyboardVars& kb) {
    Rect given;
    if (!ReadRect("rcKB", cfg, given, kKb)) {
        kb.rcKB = kDefaultKeyboardRect;
        return;
    }
    // Given as x, y, width, height.
    kb.rcKB = Rect{given.left, given.top, WrapAdd(given.left, given.right), WrapAdd(given.top, given.bottom)};
}

void ReadUnRectKey(const IniFile& cfg, KeyboardVars& kb) {
    // Cleared first so every early return below leaves no odd-shaped key rather than a previous
    // one.
    kb.UnRectKey = UnRectKeyShape{};
    uint32_t v[kUnRectKeyValues] = {};
    const int n = ReadKeyboardList(cfg.GetString(kKb, "UnRectKey", u"", kListBufferSize), kUnRectKeyValues, {10}, v);
    // An empty value or a matrix index of 0 means the keyboard has no odd-shaped key.
    if (n < 1 || v[0] == 0) return;
    UnRectKeyShape shape;
    shape.nMatrixIndex = int32_t(v[0]);
    // x, y pairs after the matrix index; the first x of 0 ends the outline.
    for (int i = 1; i + 1 < n && shape.nPoints < kUnRectKeyPoints; i += 2) {
        if (v[i] == 0) break;
        shape.EnterPt[shape.nPoints++] = Point{int32_t(v[i]), int32_t(v[i + 1])};
    }
    // Too few corners: the outline is dropped silently and UnRectKey stays empty.
    if (shape.nPoints < kMinUnRectPoints) return;
    // An open outline is only reported; it is still stored.
    if (shape.EnterPt[0] != shape.EnterPt[shape.nPoints - 1]) PlainBox(u"Error", u"EnterPt[0]!=EnterPt[Last] ");
    kb.UnRectKey = shape;
}

void ReadGameGroups(const IniFile& cfg, KeyboardVars& kb) {
    const int32_t groups = cfg.GetInt(kKb, "GaoshouGroupNum", 5);
    kb.GaoshouGroupNum = uint8_t(groups);
    // The last freely coloured group defaults from the count as given, before the cap.
    kb.CustomGp[0] = 0;
    // Worked through: GaoshouGroupNum=20 gives a default last custom group of 19 even when the cap
    // on the next lines cuts the count lower.
    kb.CustomGp[1] = uint8_t(kb.GaoshouGroupNum - 1);
    uint32_t custom[2] = {};
    const int nCustom = ReadKeyboardList(cfg.GetString(kKb, "CustomGp", u"", kDefaultBufferSize), 2, {10}, custom);
    // Only the numbers given replace defaults; a single number changes CustomGp[0] and leaves
    // CustomGp[1] as derived above.
    for (int i = 0; i < nCustom; ++i) kb.CustomGp[i] = uint8_t(custom[i]);
    kb.GaoshouGroupNum = std::min<uint8_t>(kb.GaoshouGroupNum, kGameGroups);

    std::fill(std::begin(kb.clrGaoshou), std::end(kb.clrGaoshou), MakeRgb(255, 0, 0));
    const std::u16string colours = cfg.GetString(kKb, "clrGaoshou", u"", kDefaultBufferSize);
    if (!colours.empty()) {
        uint32_t v[kGroupColourValues] = {};
        // Once the value is non-empty, every group colour is rebuilt from v, so colours beyond the
        // numbers given come out black rather than red.
        ReadKeyboardList(colours, kGroupColourValues, {10}, v);
        for (int k = 0; k < kGameGroupColours; ++k) {
            kb.clrGaoshou[k] = MakeRgb(uint8_t(v[3 * k]), uint8_t(v[3 * k + 1]), uint8_t(v[3 * k + 2]));
        }
    }

    for (int g = 0; g < kb.GaoshouGroupNum; ++g) {
        uint32_t v[kKeyboardKeys] = {};
        const std::u16string index = cfg.GetString(kKb, FormatUtf8("GsColorIndex%d", g + 1), u"", kListBufferSize);
        // Only the first n entries of each row are written; the rest keep whatever gVar.kb already
        // held.
        int n = ReadKeyboardList(index, kKeyboardKeys, {16}, v);
        for (int i = 0; i < n; ++i) kb.GsColorIndex[g][i] = uint8_t(v[i]);
        const std::u16string keys = cfg.GetString(kKb, FormatUtf8("GaoshouKey%d", g + 1), u"", kListBufferSize);
        n = ReadKeyboardList(keys, kKeyboardKeys, {16}, v);
        for (int i = 0; i < n; ++i) kb.GaoshouKey[g][i] = uint8_t(v[i]);
    }
}

}  // namespace

// Returns the count converted even after a bad piece, so callers use the good prefix.
int ReadKeyboardList(std::u16string_view text, int maxCount, std::initializer_list<int> bases, uint32_t* out) {
    const ListScan scan = ScanList(text, maxCount, bases, out);
    if (scan.stoppedOnBad) PlainBox(u"Error", u"Data parse error!");
    return scan.count;
}

void ReadKeyboard(const IniFile& cfg) {
    KeyboardVars& kb = gVar.kb;
    kb.VID = uint16_t(cfg.GetInt(kKb, "VID", 0));
    kb.PID = uint16_t(cfg.GetInt(kKb, "PID", 0));
    kb.USBString = cfg.GetString(kKb, "USBString", u"", kCatalogueStringBuffer);
    kb.LedMask = cfg.GetInt(kKb, "LedMask", 0);
    kb.ShowEffect = cfg.GetInt(kKb, "ShowEffect", 0);
    kb.ClrKeyOv = ReadColour("ClrKeyOv", cfg, 0, kKb);
    kb.ClrKeyDn = ReadColour("ClrKeyDn", cfg, 0, kKb);
    kb.SpeedNum = cfg.GetInt(kKb, "SpeedNum", 4);
    kb.BriNum = cfg.GetInt(kKb, "BriNum", 4);
    kb.FrameKey = cfg.GetInt(kKb, "FrameKey", 1);
    ReadKeyboardRect(cfg, kb);
    ReadUnRectKey(cfg, kb);
    kb.EffectNum = uint8_t(cfg.GetInt(kKb, "EffectNum", 14));
    // An out-of-range effect count is kept after the warning, as is the colour index below.
    if (kb.EffectNum > kMaxEffectNum) PlainBox(u"Warning", u"Invalid nEffectNum");
    kb.nColorIndex = uint8_t(cfg.GetInt(kKb, "ColorIndex", 0));
    if (kb.nColorIndex > kMaxColorIndex) PlainBox(u"Warning", u"Invalid gVar.nColorIndex");
    kb.GaoshouAddr = uint8_t(cfg.GetInt(kKb, "GaoshouAddr", 172));
    ReadGameGroups(cfg, kb);
    // KBKEY is read last, after the game groups are in place.
    ReadKeyboardKeys(cfg);
}

}  // namespace pexon
