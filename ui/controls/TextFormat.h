// Text drawing formats (DT_ flags, with the values the program's layouts were written with)
// and the one function that draws a text by them.
#pragma once

#include <QRect>

#include <cstdint>
#include <string_view>

class QPainter;

namespace pexon {

inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_NOCLIP = 0x0100;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;

// Draws text into rc with the painter's font and pen, transparent background. Single-line
// texts that do not fit end in "…" with DT_END_ELLIPSIS; DT_VCENTER and DT_BOTTOM apply to
// single lines, as they do on the desktop this layout comes from; without DT_NOCLIP the text
// is clipped to rc.
void DrawTextFormatted(QPainter& dc, std::u16string_view text, const QRect& rc,
                       std::uint32_t nFormat);

}  // namespace pexon
