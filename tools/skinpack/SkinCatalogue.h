// What the skin pack draws from the device catalogue: the dark look's colours, the mouse's
// button areas, the keyboard's keys, the pad's light border and the DPI column's height.
// The pictures must put their clickable areas exactly where the program hit-tests them, so
// they are drawn from the same Cfg.ini and Led.ini the program reads.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pexon::skinpack {

// The mouse and pad pictures have fixed sizes; the catalogue's areas are laid on them.
inline constexpr QSize kMousePictureSize{400, 400};
inline constexpr QSize kPadPictureSize{560, 300};
// The macro editor's window; its options column starts at Macro_Opt_X.
inline constexpr QSize kMacroWindowSize{720, 420};

struct SkinPalette {
    QColor window{18, 20, 24};       // ClrPopWndBkg: the pages' tint, the base of the look
    QColor frame{48, 52, 60};        // ClrPopWndFrame
    QColor text{210, 214, 220};      // Txt_clr
    QColor buttonText{190, 196, 204};  // Btn_txt_clr_nr
    QColor accent{0, 196, 180};      // Btn_txt_clr_dn: the one accent colour
    QColor listItem{0, 110, 100};    // LstBox_item_clr: the accent's deep shade
};

struct KeyCap {
    int number = 0;          // K<number> of its section
    QRect rect;              // on the keyboard picture; right and bottom exclusive
    int kind = 0;            // function kind of the key's default function
    unsigned code = 0;       // virtual-key code when kind is 2
    int matrix = -1;         // matrix index (KBKEY) or LED index (Led.ini)
    std::vector<QPoint> outline;  // the one key that is not a rectangle, else empty
};

struct SkinCatalogue {
    SkinPalette palette;
    std::vector<QRect> marks;       // Mark1.. of the current sensor; empty rects stay hidden
    int dpiLevels = 6;              // DM of the current sensor
    int dpiRowGap = 10;             // DPIH of the current sensor
    QSize keyboardSize{674, 185};   // rcKB's width and height
    std::vector<KeyCap> keys;       // KBKEY, plus Led.ini keys found nowhere in KBKEY
    QPoint eft1{23, 47};            // PAD ptEft1, ptEft2, EftGridW: the pad's light border
    QPoint eft2{484, 372};
    int eftGridW = 16;
    int macroOptionsX = 490;        // Macro_Opt_X, or where it falls by default

    // Height of the DPI slider track: the tile column of the DPI page (tiles of 42 pixels).
    int DpiColumnHeight() const { return dpiLevels * (42 + dpiRowGap) - dpiRowGap; }
    // The four bands of the pad's light border (top, left, bottom, right).
    std::vector<QRect> PadBands() const;
};

// Reads and checks Cfg.ini and Led.ini. On failure returns nullopt and says in `error`
// which file, section and key is wrong and why.
std::optional<SkinCatalogue> ReadSkinCatalogue(const std::filesystem::path& cfgIni,
                                               const std::filesystem::path& ledIni,
                                               std::string& error);

}  // namespace pexon::skinpack
