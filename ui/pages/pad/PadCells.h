// The pad's light border as the picture lays it out: four bands around the corners ptEft1 and
// ptEft2 of the catalogue (EftGridW wide), cut into cells 3 pixels long and chained
// counter-clockwise from the top-right corner: the top band from right to left, the left band
// downwards, the bottom band from left to right and the right band upwards. A band whose
// length is not a multiple of 3 ends in a shorter cell. Plain C++.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/Types.h"

namespace pexon {

// The chain is cut to this many cells.
inline constexpr std::size_t kMaxPadCells = 820;
inline constexpr int kPadCellLength = 3;

struct PadBands {
    Rect top, left, bottom, right;
};

// The bands for the corners and the band width. Corners given the other way round (the second
// left of or above the first) describe the same border; a width below 0 counts as 0.
PadBands MakePadBands(Point corner1, Point corner2, int nWidth);

struct PadChain {
    std::vector<Rect> cells;           // in chain order, at most kMaxPadCells
    std::array<int, 4> perBand{};      // cells of the top, left, bottom and right band
    bool bCut = false;                 // the bands held more cells than the chain takes
};

PadChain MakePadChain(const PadBands& bands);

}  // namespace pexon
