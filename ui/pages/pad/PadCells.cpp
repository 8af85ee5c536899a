#include "ui/pages/pad/PadCells.h"

#include <algorithm>

namespace pexon {
namespace {

// The cells of a band `length` pixels long: full cells of 3 from its start, and a shorter one
// at its end when the length is no multiple of 3. An empty band has none. `cut(from, to)`
// makes the rectangle of the cell from..to (pixels along the band).
template <typename Cut>
int AddCells(int length, std::vector<Rect>& cells, Cut cut) {
    int n = 0;
    for (int from = 0; from < length; from += kPadCellLength, ++n) {
        cells.push_back(cut(from, std::min(from + kPadCellLength, length)));
    }
    return n;
}

}  // namespace

PadBands MakePadBands(Point corner1, Point corner2, int nWidth) {
    const int x1 = std::min(corner1.x, corner2.x), x2 = std::max(corner1.x, corner2.x);
    const int y1 = std::min(corner1.y, corner2.y), y2 = std::max(corner1.y, corner2.y);
    const int w = std::max(nWidth, 0);
    return PadBands{
        .top = {x1 - w / 2, y1 - w, x2 + w / 2, y1},
        .left = {x1 - w, y1, x1, y2},
        .bottom = {x1 - w / 2, y2, x2 + w / 2, y2 + w},
        .right = {x2, y1, x2 + w, y2},
    };
}

PadChain MakePadChain(const PadBands& bands) {
    PadChain chain;
    std::vector<Rect>& cells = chain.cells;
    const Rect& t = bands.top;
    chain.perBand[0] = AddCells(t.right - t.left, cells, [&t](int from, int to) {
        return Rect{t.right - to, t.top, t.right - from, t.bottom};  // right to left
    });
    const Rect& l = bands.left;
    chain.perBand[1] = AddCells(l.bottom - l.top, cells, [&l](int from, int to) {
        return Rect{l.left, l.top + from, l.right, l.top + to};  // downwards
    });
    const Rect& b = bands.bottom;
    chain.perBand[2] = AddCells(b.right - b.left, cells, [&b](int from, int to) {
        return Rect{b.left + from, b.top, b.left + to, b.bottom};  // left to right
    });
    const Rect& r = bands.right;
    chain.perBand[3] = AddCells(r.bottom - r.top, cells, [&r](int from, int to) {
        return Rect{r.left, r.bottom - to, r.right, r.bottom - from};  // upwards
    });
    if (cells.size() > kMaxPadCells) {
        cells.resize(kMaxPadCells);
        chain.bCut = true;
        // The counts per band say what the chain holds.
        int nLeft = int(kMaxPadCells);
        for (int& n : chain.perBand) {
            n = std::min(n, nLeft);
            nLeft -= n;
        }
    }
    return chain;
}

}  // namespace pexon
