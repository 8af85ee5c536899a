/*
 * Turns a catalogue sensor section into the page's view, then into pixel rectangles. Of clamps the
 * catalogue's counts into the page's limits. Compute lays out ten tile rows from the row gap and
 * places everything else from tile 0 and the last shown tile. Its result holds only for the view
 * and page width it was given.
 */
#include "ui/pages/dpi/DpiLayout.h"

#include <algorithm>

namespace pexon {

DpiSensorView DpiSensorView::Of(const SensorCfg* pSensor, const SensorDpiTable* pTable) {
    DpiSensorView view;
    // No section, or sensor id 0, gives the default view: no levels, no steps, hence no sliders.
    if (!pSensor || pSensor->sensorId == 0) {
        return view;
    }
    view.sensorId = pSensor->sensorId;
    view.nLevels = std::clamp(pSensor->levelCount, 1, kDpiLevels);
    view.nRowGap = pSensor->dpiRowGap;
    view.bXyCapable = IsXyCapable(pSensor->sensorId);
    view.nFirstDefault = pSensor->defaultDpi[0];
    // Without a table nSteps stays 0, which HasSliders treats as no sliders.
    if (pTable) {
        view.pSteps = pTable->dpi;
        view.nSteps = int(std::min<uint32_t>(pTable->nDpi, kMaxDpiSteps));
    }
    return view;
}

DpiLayout DpiLayout::Compute(const DpiSensorView& view, int nPageWidth) {
    DpiLayout l;
    const int nRow = kDpiTileSize + view.nRowGap;
    for (int i = 0; i < kDpiLevels; ++i) {
        // With the default gap of 10, rows are 52 pixels apart, so tile 3 spans y 201–242. Tile
        // 0's check box starts at y 60 and its swatch at y 56, both centred on the tile.
        const int nTop = 45 + i * nRow;
        l.tile[i] = RectLTRB(40, nTop, 82, nTop + kDpiTileSize);
        const QRect& t = l.tile[i];
        const int nCheckTop = t.top() + (kDpiTileSize - 11) / 2;
        l.check[i] = RectLTRB(t.left() - 17, nCheckTop, t.left() - 5, nCheckTop + 12);
        const int nSwatchTop = t.top() + (kDpiTileSize - 18) / 2 - 1;
        l.swatch[i] = RectLTRB(t.right() + 1 + 5, nSwatchTop, t.right() + 1 + 23, nSwatchTop + 18);
    }
    // A view with 0 levels counts as one, so the texts follow tile 0. With four levels nLastBottom
    // is 243, the X/Y box starts at y 251 and the current-level line at 268.
    const int nLast = std::max(view.nLevels, 1) - 1;
    const QRect& first = l.tile[0];
    const QRect& last = l.tile[nLast];
    const int nLastBottom = last.bottom() + 1;
    const int nCheckLeft = l.check[nLast].left();

    l.xyBox = RectLTRB(nCheckLeft, nLastBottom + 8, nCheckLeft + 11, nLastBottom + 19);
    const int nXyBottom = l.xyBox.bottom() + 1;
    l.currentLine = RectLTRB(nCheckLeft, nXyBottom + 6, nCheckLeft + 160, nXyBottom + 26);

    // An XY sensor's sliders start 20 pixels further left, at x 162 and 202 instead of 182, so
    // both fit within the default 245 width.
    const int nSliderLeft = first.right() + 1 + (view.bXyCapable ? 80 : 100);
    l.sliderX = RectLTRB(nSliderLeft, first.top(), nSliderLeft + 30, nLastBottom);
    const int nXRight = l.sliderX.right() + 1;
    l.sliderY = RectLTRB(nXRight + 10, first.top(), nXRight + 40, nLastBottom);

    l.title = RectLTRB(first.left(), first.top() - 28, first.right() + 1, first.top() - 8);
    l.checkHeader = RectLTRB(1, l.title.top(), l.check[0].right() + 1 + 3, l.title.bottom() + 1);
    l.colourHeader = RectLTRB(l.swatch[0].left() - 3, l.title.top(), l.swatch[0].left() + 70, l.title.bottom() + 1);

    const QRect& x = l.sliderX;
    l.firstStep = RectLTRB(x.left() - 10, x.top() - 26, x.right() + 1 + 10, x.top() - 6);
    l.lastStep = RectLTRB(x.left() - 10, x.bottom() + 1 + 6, x.right() + 1 + 10, x.bottom() + 1 + 32);
    // "X" and "Y" name the sliders from above, where a one-slider page shows its first step:
    // under the sliders they would share the row of the X/Y box's label.
    const auto over = [](const QRect& s) {
        return RectLTRB(s.left() - 5, s.top() - 26, s.right() + 1 + 5, s.top() - 6);
    };
    l.labelX = over(l.sliderX);
    l.labelY = over(l.sliderY);
    l.xyLabel = RectLTRB(l.xyBox.right() + 1 + 5, l.xyBox.top() - 2, l.xyBox.right() + 1 + 200, nXyBottom);

    l.page = RectLTRB(0, 0, nPageWidth, l.currentLine.bottom() + 1 + 5);
    // The dash runs the tile column's height plus 5: 203 pixels in the four-level example, ending
    // at y 245.
    l.nDashBottom = l.nDashTop + (nLastBottom - first.top() + 5);
    return l;
}

}  // namespace pexon
