// Pictures of the keyboard lighting page with the keyboard picture beside it, as the main
// window shows them, kept for a person to look at.
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/kblight/LedKbPageFixture.h"

namespace pexon::test {
namespace {

class LedKbShotTest : public LedKbPageFixture {
protected:
    CPageHost& Host() override { return host; }
    // The page and the picture as they stand on the main window.
    QImage Stage() { return ShotOf(*stage); }
    static QRect PageRect(const QRect& rc) { return rc.translated(KbPageAt()); }

    CTestPageHost host;
};

TEST_F(LedKbShotTest, ThreeEffects) {
    host.profilePosition = 1;
    for (LedMode& mode : host.profile.kb.ledModes) {
        mode = LedMode{.speed = 3, .brightness = 4, .direction = kKbDirLeft};
        mode.colour[0] = 0xFF8000;
    }
    host.profile.kb.curLedMode = 0;  // brightness and colour
    // Game group 2 with a few keys painted, for the per-key effect below.
    host.profile.kb.curGameGroup = 2;
    const ColorRef paint[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int k = 0; k < 40; ++k) {
        const int m = gVar.kb.keys[k].nMatrixIndex;
        if (m >= 0 && m < int(kProGroupColours)) host.profile.kb.groupColours[2][m] = paint[k % 4];
    }
    Open();
    QImage shot = Stage();
    EXPECT_GT(LightPixels(shot, PageRect(QRect(27, 13, 80, 16))), 10) << "the first mode box's label";
    EXPECT_GT(LightPixels(shot, PageRect(QRect(20, 97, 100, 18))), 10) << "the brightness title";
    const QRgb swatch = shot.pixel(PageRect(QRect(20, 227, 20, 20)).center());
    EXPECT_EQ(MakeRgb(uint8_t(qRed(swatch)), uint8_t(qGreen(swatch)), uint8_t(qBlue(swatch))), 0xFF8000u);
    KeepScreenshot(shot, "lighting-keyboard-effect0");

    PickEffect(10);  // everything but the game groups: the arrows stand right of the swatch
    shot = Stage();
    EXPECT_GT(LightPixels(shot, PageRect(QRect(135, 207, 80, 18))), 10) << "the direction title over the arrows";
    KeepScreenshot(shot, "lighting-keyboard-effect10");

    // The per-key effect shows the group's keys.
    PickEffect(page->PerKeyEffect());
    shot = Stage();
    EXPECT_TRUE(page->GroupSwatch().isVisible());
    for (int k = 0; k < 40; ++k) {
        if (gVar.kb.keys[k].nMatrixIndex >= 0) {
            EXPECT_EQ(picture->Cell(k).colour, paint[k % 4]) << "key " << k;
        }
    }
    EXPECT_GT(LightPixels(shot, PageRect(QRect(20, 97, 100, 18))), 10) << "the game-group title";
    KeepScreenshot(shot, "lighting-keyboard-perkey");
}

}  // namespace
}  // namespace pexon::test
