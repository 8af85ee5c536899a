// Where everything of the DPI page goes, worked out from the current sensor's description: the
// column of level tiles with their check boxes and swatches, the one or two DPI sliders, the
// texts and the page's own size. Plain geometry, so it is computed (and checked) without a
// window.
#pragma once

#include <QRect>

#include <array>
#include <cstdint>

#include "catalogue/GlobalVars.h"

namespace pexon {

inline constexpr int kDpiTileSize = 42;
inline constexpr int kDpiPageWidth = 245;  // until the main window gives the tab's width

// What the page shows of one sensor; levels and steps are clamped into what the page has room
// for, so a damaged catalogue value never indexes past the page's ten tiles or the slider's
// table.
struct DpiSensorView {
    uint32_t sensorId = 0;
    int nLevels = 0;   // tiles shown: the sensor's level count within 1..10 (0 without a sensor)
    int nRowGap = 10;  // extra pixels between tiles
    bool bXyCapable = false;
    int nFirstDefault = 0;        // where the sliders start
    const uint32_t* pSteps = nullptr;
    int nSteps = 0;               // 0..kMaxDpiSteps

    // The view of the catalogue's current sensor section (none: no levels, no steps).
    static DpiSensorView Of(const SensorCfg* pSensor, const SensorDpiTable* pTable);
    // Whether the sensor sets X and Y apart (its page shows two sliders).
    static bool IsXyCapable(uint32_t sensorId) { return sensorId == 0x9800 || sensorId == 0x3360; }
    // Sliders need two steps at least to mean anything.
    bool HasSliders() const { return nSteps >= 2; }
};

struct DpiLayout {
    std::array<QRect, kDpiLevels> tile;
    std::array<QRect, kDpiLevels> check;
    std::array<QRect, kDpiLevels> swatch;
    QRect xyBox;
    QRect currentLine;
    QRect sliderX;
    QRect sliderY;
    QRect title;        // tc_dpi
    QRect checkHeader;  // tc_ms1
    QRect colourHeader; // tc_ms8
    QRect firstStep;
    QRect lastStep;
    QRect labelX;       // tc_ms10, over the X slider
    QRect labelY;       // tc_ms11, over the Y slider
    QRect xyLabel;      // tc_ms9
    QRect page;
    int nDashX = 138;
    int nDashTop = 42;
    int nDashBottom = 42;

    // The tiles of all ten levels are placed (hidden ones too); the rest follows the last
    // shown tile (tile 0 when the sensor has none).
    static DpiLayout Compute(const DpiSensorView& view, int nPageWidth);
};

// A rectangle given as left, top, right, bottom.
inline QRect RectLTRB(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace pexon
