/*
 * Computes every main-window rectangle from the catalogue's layout fields, mostly as fixed sizes
 * placed relative to a few anchor points: the minimise button, the page origin, the profile and
 * device-list rows, the reset button and the DPI tabs. The mouse page height comes from the
 * sensor's button list when a sensor with a non-zero id is given.
 */
#include "ui/main/MainLayout.h"

namespace pexon {

namespace {

// Rectangles given as left, top, right, bottom (right and bottom outside).
QRect FromEdges(int nLeft, int nTop, int nRight, int nBottom) {
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

// These give the first column and row past the rectangle (QRect::right() is one less), so the exit
// button's x is the minimise x plus 16 plus 6.
int Right(const QRect& rc) { return rc.x() + rc.width(); }
int Bottom(const QRect& rc) { return rc.y() + rc.height(); }

}  // namespace

MainLayout ComputeMainLayout(const GlobalVars& vars, const SensorCfg* sensor) {
    MainLayout l;
    const Point min = vars.ptMinBtn;
    l.minimise = QRect(min.x, min.y, 16, 16);
    l.exit = QRect(Right(l.minimise) + 6, min.y, 16, 16);
    // An 18 by 18 square ending 10 pixels left of the minimise button and starting one pixel
    // higher.
    l.about = FromEdges(min.x - 28, min.y - 1, min.x - 10, min.y + 17);

    const QPoint origin(vars.ptKeyMsDlg.x, vars.ptKeyMsDlg.y);
    l.pageArea = QRect(origin, QSize(MainLayout::kPageWidth, MainLayout::kPageHeight));
    int nMouseHeight = MainLayout::kPageHeight;
    if (sensor != nullptr && sensor->sensorId != 0) {
        // Example: listGap 5, buttonCount 8 and listTop 40 give (5 + 25) * 8 + 40 + 2 = 282.
        nMouseHeight = (sensor->listGap + 25) * sensor->buttonCount + sensor->listTop + 2;
    }
    l.mousePageArea = QRect(origin, QSize(MainLayout::kPageWidth, nMouseHeight));
    l.macroMouse = QRect(origin.x() + 80, Bottom(l.mousePageArea) + 20, 100, 24);
    l.macroOther = QRect(origin.x() + 70, Bottom(l.pageArea) + 20, 100, 24);

    l.profileSelector = QRect(origin.x() + 12, vars.ProfileGpY, 189, 25);
    const int nRowTop = Bottom(l.profileSelector) + 10;
    l.add = QRect(l.profileSelector.x(), nRowTop, 46, 20);
    // Each button is 46 wide with a 24 gap, so Delete starts 70 and More 140 to the right of Add.
    l.del = l.add.translated(46 + 24, 0);
    l.more = l.del.translated(46 + 24, 0);
    l.rename = QRect(l.add.x(), Bottom(l.add) + 40, 189, 20);
    l.deviceList = QRect(l.profileSelector.x(), vars.DevListGpY, 180, 80);
    l.versionLabel = QRect(l.rename.x(), Bottom(l.deviceList) + 10 + 20, l.deviceList.width() + 30, 20);

    l.restore = QRect(vars.ptResetBtn.x, vars.ptResetBtn.y, 92, 27);
    l.apply = QRect(Right(l.restore) + 8, l.restore.y(), 89, 27);
    for (int i = 0; i < MainLayout::kTabCount; ++i) {
        l.tabs[std::size_t(i)] = QRect(vars.ptDpiDlg.x, vars.ptDpiDlg.y + i * MainLayout::kTabPitch,
                                       MainLayout::kTabWidth, MainLayout::kTabHeight);
    }

    l.logo = FromEdges(40, 610, 182, 645);
    l.socialLink = QRect(Right(l.logo) + 15, l.logo.y(), 142, 35);
    const Rect home = vars.rcHomePageBtn;
    // A degenerate home rectangle leaves homePage as an empty QRect.
    if (home.right > home.left && home.bottom > home.top) {
        l.homePage = FromEdges(home.left, home.top, home.right, home.bottom);
    }
    return l;
}

}  // namespace pexon
