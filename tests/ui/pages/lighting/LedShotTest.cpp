// Pictures of the lighting pages as the main window shows them, kept for a person to look at.
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/lighting/LedPageFixture.h"

namespace pexon::test {
namespace {

class LedShotTest : public LedPageFixture {
protected:
    CPageHost& Host() override { return host; }
    CTestPageHost host;
};

TEST_F(LedShotTest, MousePage) {
    host.profile.ms.curLedMode = 7;  // speed, colour cycle, seven colours
    LedMode& mode = host.profile.ms.ledModes[7];
    mode = LedMode{.speed = 2, .brightness = 5, .direction = kMsLedUp, .option = 1, .colourMask = 0b0011011};
    const ColorRef colours[kLedSwatches] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080, 0x03C6FA, 0x6A03FA, 0xFA00FA};
    std::copy(std::begin(colours), std::end(colours), std::begin(mode.colour));
    Open<CLedMsDlg_8832Std>();
    const QImage picture = ShotOf(*page);
    // The selected swatches differ from the unselected ones only in their outline; every
    // swatch shows its colour.
    for (int i = 0; i < kLedSwatches; ++i) {
        const QRect rc = page->Swatch(i).geometry().adjusted(5, 5, -5, -5);
        const QRgb centre = picture.pixel(rc.center());
        EXPECT_EQ(MakeRgb(uint8_t(qRed(centre)), uint8_t(qGreen(centre)), uint8_t(qBlue(centre))), colours[i]) << "swatch " << i;
    }
    EXPECT_GT(LightPixels(picture, LedRect(20, 30, 220, 45)), 10) << "the effect list's title";
    KeepScreenshot(picture, "lighting-mouse-effect7");

    PickEffect(0);  // speed and direction
    KeepScreenshot(ShotOf(*page), "lighting-mouse-effect0");

    // Speed and brightness share one place; an effect with both shows them one above the
    // other, and brightness goes back to its place for an effect with brightness alone.
    PickEffect(11);
    const QRect speed = page->SpeedSlider().geometry();
    const QRect bright = page->BrightSlider().geometry();
    EXPECT_EQ(speed, LedRect(20, 213, 195, 231));
    EXPECT_FALSE(speed.intersects(bright));
    EXPECT_EQ(bright.left(), speed.left());
    KeepScreenshot(ShotOf(*page), "lighting-mouse-effect11");
    PickEffect(1);
    EXPECT_EQ(page->BrightSlider().geometry(), LedRect(20, 213, 195, 231));
}

TEST_F(LedShotTest, PadPage) {
    host.profile.pad.curLedMode = 0;  // speed, brightness, direction
    host.profile.pad.ledModes[0] = LedMode{.speed = 2, .brightness = 112, .direction = kPadLedClockwise};
    Open<CLedPadDlg_Std>();
    const QImage picture = ShotOf(*page);
    EXPECT_GT(LightPixels(picture, LedRect(18, 133, 118, 153)), 10) << "the speed title";
    EXPECT_GT(LightPixels(picture, LedRect(18, 179, 118, 199)), 10) << "the brightness title";
    KeepScreenshot(picture, "lighting-pad-effect0");
    PickEffect(3);  // seven colours
    KeepScreenshot(ShotOf(*page), "lighting-pad-effect3");
}

}  // namespace
}  // namespace pexon::test
