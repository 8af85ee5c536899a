// Where everything on the main window goes, worked out once from the catalogue's layout
// options: the title-bar buttons, the page area and the mouse's taller button page, the
// profile controls, the device list, the Apply and Restore buttons, the mouse page tabs and
// the bottom row (logo, social link, home page or version label). Plain data, so the layout
// can be checked without a window.
#pragma once

#include "catalogue/GlobalVars.h"

#include <QPoint>
#include <QRect>

#include <array>

namespace pexon {

struct MainLayout {
    static constexpr int kPageWidth = 240;
    static constexpr int kPageHeight = 290;
    static constexpr int kTabCount = 4;
    static constexpr int kTabWidth = 245;
    static constexpr int kTabHeight = 25;
    static constexpr int kTabPitch = 30;

    QRect minimise;
    QRect exit;
    QRect about;
    QRect pageArea;       // the keyboard's and the pad's lighting page, the mouse's origin
    QRect mousePageArea;  // the mouse button page: as tall as its button list
    QRect macroMouse;     // the Macro button under the mouse page
    QRect macroOther;     // ... under the keyboard or pad page
    QRect profileSelector;
    QRect add;
    QRect del;
    QRect more;
    QRect rename;
    QRect deviceList;
    QRect versionLabel;
    QRect restore;
    QRect apply;
    std::array<QRect, kTabCount> tabs;  // where the tabs sit with none of their pages open
    QRect logo;
    QRect socialLink;
    QRect homePage;  // empty: the version label shows instead
};

// The layout of the catalogue options; `sensor` (the mouse's current sensor section, or null
// without a mouse) sets the height of the mouse button page.
MainLayout ComputeMainLayout(const GlobalVars& vars, const SensorCfg* sensor);

}  // namespace pexon
