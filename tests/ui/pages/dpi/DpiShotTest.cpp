// Pictures of the DPI page drawn with the build's skin pack, kept in <build>/screenshots: the
// X/Y-capable sensor linked and apart, and a sensor with one slider. Each is checked where its
// parts must be: the tiles' images, the swatches' colours, the active level in red, texts.
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/dpi/DpiPageFixture.h"

#include "app/TextTable.h"

namespace pexon::test {
namespace {

class DpiShot : public DpiPageFixture {
protected:
    CPageHost& Host() override { return testHost; }
    CTestPageHost testHost;
};

struct ShotCase {
    const char* name;
    uint32_t sensorId;
    bool bSeparate;
    int levelCount;
};

TEST_F(DpiShot, Pages) {
    const ShotCase cases[] = {
        {"dpi-page-3360-linked", 0x3360, false, 6},
        {"dpi-page-3360-xy", 0x3360, true, 6},
        {"dpi-page-3325", 0x3325, false, 6},
        {"dpi-page-3360-ten-levels", 0x3360, true, 10},
    };
    const QImage tileNormal = CSkin::Instance().MouseImage(u"dpigrid_nr.png");
    const QImage tileDown = CSkin::Instance().MouseImage(u"dpigrid_dn.png");
    const QImage thumb = CSkin::Instance().MouseImage(u"slider.png");
    ASSERT_FALSE(tileNormal.isNull());
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Section(c.sensorId).levelCount = c.levelCount;
        CDpiDlg& dpi = Open(c.sensorId, 1, [&](ProfileMouse& ms) {
            ms.xySeparate = c.bSeparate;
            if (c.bSeparate) ms.dpi[2].y = 1600;
            ms.dpi[4].disabled = 1;
        });
        dpi.MarkCurrentLevel(3);
        const QImage picture = ShotOf(dpi);
        KeepScreenshot(picture, c.name);

        const DpiLayout& l = dpi.Geometry();
        // The selected tile shows the pressed image, the others the normal one (the corners,
        // outside the value boxes and the title).
        EXPECT_GT(ShownFraction(picture, tileDown.copy(0, 0, 42, 2), l.tile[1].topLeft()), 0.9);
        EXPECT_GT(ShownFraction(picture, tileNormal.copy(0, 0, 42, 2), l.tile[0].topLeft()), 0.9);
        // Swatches in their levels' colours (red for level 1 in the catalogue).
        const QPoint swatch0 = l.swatch[0].center();
        EXPECT_EQ(picture.pixel(swatch0), qRgb(255, 0, 0));
        // The active level's value in red, nowhere else.
        const auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; };
        const QRect value3 = QRect(l.tile[3].topLeft() + QPoint(5, 12), QSize(33, 28));
        EXPECT_GT(CountPixels(picture, value3, red), 5);
        EXPECT_EQ(CountPixels(picture, QRect(l.tile[2].topLeft() + QPoint(5, 12), QSize(33, 28)), red), 0);
        // Texts where they belong: the column titles, the current-level line.
        EXPECT_GT(LightPixels(picture, l.title), 10);
        EXPECT_GT(LightPixels(picture, l.colourHeader), 10);
        EXPECT_GT(LightPixels(picture, l.currentLine), 20);
        // The thumb on the X slider.
        const CPngSlider& xThumb = dpi.SliderX().Thumb();
        EXPECT_GT(ShownFraction(picture, thumb, dpi.SliderX().pos() + xThumb.pos()), 0.8);
        page.reset();
    }
}

}  // namespace
}  // namespace pexon::test
