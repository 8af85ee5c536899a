// The lighting pages handing their preview to the device pictures: with the catalogue's
// ShowEffect on, loading a profile and every change give the picture the effect's record built
// from the page's controls; with it off the pictures get none.
#include "preview/MousePreview.h"
#include "preview/PadPreview.h"
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/lighting/LedPageFixture.h"
#include "ui/pages/buttons/KeyMarkDlg.h"
#include "ui/pages/pad/PadMarkDlg.h"

namespace pexon::test {
namespace {

// Makes each page with its device picture, so the tests can read the preview record the page hands
// to the picture.
class LedPreviewTest : public LedPageFixture {
protected:
    CPageHost& Host() override { return host; }

    // The page made as the main window makes it, with its picture, then loaded and shown.
    template <class Page, class Picture>
    Page& OpenWith(Picture& picture) {
        auto pPage = std::make_unique<Page>(Host());
        Page& made = *pPage;
        page = std::move(pPage);
        // The picture is set before Create and LoadProfile, so the load itself already hands the
        // loaded effect's preview to the picture. Unlike Open, this does not check that the page
        // starts hidden.
        made.SetPicture(&picture);
        made.SetBackground(CSkin::Instance().Image(u"main_nr.png"), QRect(kLedPageAt, QSize(kLedPageWidth, kLedPageHeight)));
        EXPECT_EQ(made.Create(), 1);
        made.LoadProfile();
        made.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&made));
        return made;
    }
    void ClickDirSecond() { Click(page->DirSecond()); }

    CTestPageHost host;
    // The parent of the pictures made with new, which are deleted along with it.
    QWidget stage;
};

// Effect 1 is loaded with colour 0x0000FF at brightness 256 and gives preview type 1. Effect 0
// reads the direction stored for it, kMsLedUp, and gives the wave type 5 with an interval of 20.
TEST_F(LedPreviewTest, TheMousePictureShowsTheLoadedEffectAndEachChange) {
    gVar.ms.ShowEffect = 1;
    host.profile.ms.curLedMode = 1;  // static
    LedMode& stat = host.profile.ms.ledModes[1];
    stat.colour[0] = 0x0000FF;
    stat.colourMask = 1;
    stat.brightness = 256;
    host.profile.ms.ledModes[0].direction = kMsLedUp;
    auto* pPicture = new CKeyMarkDlg(&stage);
    pPicture->Create(QPoint(0, 0), QImage());
    OpenWith<CLedMsDlg_8832Std>(*pPicture);
    EXPECT_EQ(MousePreviewType(pPicture->Preview().Record().effect), 1);
    EXPECT_EQ(pPicture->Preview().Bands()[0], 0x0000E5u) << "red at brightness factor 9";

    PickEffect(0);
    EXPECT_EQ(MousePreviewType(pPicture->Preview().Record().effect), 5);
    EXPECT_EQ(pPicture->Preview().Interval(), 20);
    const MouseWave& up = std::get<MouseWave>(pPicture->Preview().Record().effect);
    EXPECT_EQ(up.phase[0], up.phaseStep) << "up: band 0 starts the wave, one step in";
    EXPECT_EQ(up.phase[1], 2 + up.phaseStep);
    // After the direction click, the record is read again: with down, band 145 starts the wave
    // instead of band 0.
    ClickDirSecond();
    const MouseWave& down = std::get<MouseWave>(pPicture->Preview().Record().effect);
    EXPECT_EQ(down.phase[145], down.phaseStep) << "down: the last band starts the wave";

    PickEffect(5);
    // Effect 5 gives the picture no tints.
    EXPECT_FALSE(pPicture->Preview().Tints()) << "an effect without a preview";
}

// With ShowEffect off, neither the load nor a later pick gives tints or starts the preview.
TEST_F(LedPreviewTest, WithoutShowEffectThePictureGetsNoPreview) {
    gVar.ms.ShowEffect = 0;
    host.profile.ms.curLedMode = 1;
    host.profile.ms.ledModes[1].colourMask = 1;
    auto* pPicture = new CKeyMarkDlg(&stage);
    pPicture->Create(QPoint(0, 0), QImage());
    OpenWith<CLedMsDlg_8832Std>(*pPicture);
    PickEffect(0);
    EXPECT_FALSE(pPicture->Preview().Tints());
    EXPECT_FALSE(pPicture->PreviewRunning());
}

// Pad effect 9 at speed 3 gives type 12 with an interval of 300. The first slider position
// lengthens the interval to 800, effect 7 gives type 9, and effect 10 gives no tints.
TEST_F(LedPreviewTest, ThePadPictureFlashesAtTheChosenSpeed) {
    gVar.pad.ShowEffect = 1;
    host.profile.pad.curLedMode = 9;
    host.profile.pad.ledModes[9].speed = 3;
    auto* pPicture = new CPadMarkDlg(&stage);
    pPicture->Create(QPoint(0, 0), QImage());
    OpenWith<CLedPadDlg_Std>(*pPicture);
    EXPECT_EQ(PadPreviewType(pPicture->Preview().Record().effect), 12);
    EXPECT_EQ(pPicture->Preview().Interval(), 300);
    ClickSliderAt(page->SpeedSlider(), 1);
    EXPECT_EQ(pPicture->Preview().Interval(), 800);

    PickEffect(7);
    EXPECT_EQ(PadPreviewType(pPicture->Preview().Record().effect), 9) << "two fronts";
    PickEffect(10);
    EXPECT_FALSE(pPicture->Preview().Tints());
}

}  // namespace
}  // namespace pexon::test
