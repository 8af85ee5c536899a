// Pictures of the skinned controls drawn with the build's skin pack, on a piece of the main
// window's background as the pages show them, kept in <build>/screenshots for a person to
// look at. Each picture is also checked where it matters: the skin image's own pixels where
// the control stands, the text where it is written, the state's difference from the others.
#include "ControlsTest.h"

#include "app/TextTable.h"
#include "platform/WindowMessages.h"
#include "tests/ui/Screenshot.h"
#include "ui/controls/AboutDlg.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/ProgressDlg.h"
#include "ui/controls/Skin.h"
#include "ui/controls/SkinMenu.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <string>

namespace pexon::test {
namespace {

// A window painting a piece of the main window's background, the way a page sits on it; its
// controls cut their backgrounds from the same picture.
class CStage : public CVxDialog {
public:
    // The stage's background is the piece of main_nr.png whose top left lies at (320, 60), cut to
    // the stage's own size. The fixed size keeps window and picture the same size, so the picture
    // drawn at the origin covers the whole window.
    explicit CStage(QSize size) {
        m_background = CSkin::Instance().Image(u"main_nr.png").copy(QRect(QPoint(320, 60), size));
        setFixedSize(size);
    }
    // Controls are handed this image's address as their parent background. Each test declares its
    // controls after the stage, so they are destroyed first and never outlive the image.
    const QImage& Background() const { return m_background; }

protected:
    // Paints only the saved background; the controls on the stage paint themselves over it.
    void OnPaint(QPainter& dc) override { dc.drawImage(0, 0, m_background); }

private:
    QImage m_background;
};

// Adds to the controls fixture a stage factory, skin loading in one pixel format, and a
// CProductLook that lives for the whole test.
class ScreenshotTest : public ControlsTest {
protected:
    // The look is made after the base set-up and dropped before the base tear-down, so it exists
    // only between the two.
    void SetUp() override {
        ControlsTest::SetUp();
        m_pLook = std::make_unique<CProductLook>();
    }
    void TearDown() override {
        m_pLook.reset();
        ControlsTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT cannot be used in a function returning
    // a value, so a stage is returned even after a failure. The wait for exposure makes sure later
    // grabs see a painted window.
    std::unique_ptr<CStage> MakeStage(QSize size) {
        auto pStage = std::make_unique<CStage>(size);
        EXPECT_FALSE(pStage->Background().isNull()) << "main_nr.png";
        EXPECT_TRUE(pStage->Create());
        pStage->move(100, 100);
        pStage->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pStage.get()));
        return pStage;
    }

    // Converts every skin image to ARGB32, so pixel comparisons with the screenshots always work
    // on one format.
    static QImage Skin(std::u16string_view name) {
        return CSkin::Instance().Image(name).convertToFormat(QImage::Format_ARGB32);
    }

private:
    std::unique_ptr<CProductLook> m_pLook;
};

// ---- push button -------------------------------------------------------------------------

enum class PushState { Normal, Hover, Pressed, Disabled };

// One row per button state: the screenshot file name, the state to bring about, and the images
// that must and must not show.
struct PushCase {
    const char* szFile;
    PushState state;
    const char16_t* szImage;     // the state image expected under the button
    const char16_t* szNotImage;  // one that must not show there, or null
};
// gtest prints a parameter through PrintTo in failure messages; the file name identifies the row.
void PrintTo(const PushCase& row, std::ostream* pOut) { *pOut << row.szFile; }

class PushButtonShot : public ScreenshotTest, public testing::WithParamInterface<PushCase> {};

TEST_P(PushButtonShot, ShowsItsStateImageAndText) {
    const PushCase& c = GetParam();
    auto pStage = MakeStage({180, 60});
    CPngBtn btn(pStage.get());
    // The rectangle has no size. The checks below treat the button as covering 92 × 27 pixels from
    // this corner.
    const QPoint at(44, 16);
    ASSERT_EQ(btn.Create({.stem = u"button3", .rc = QRect(at, QSize()), .pParentBkg = &pStage->Background()}), 1);
    ASSERT_TRUE(btn.IsCreated());
    // With the press offset on, the pressed check below looks for the image moved by (−1, +1).
    btn.SetPressOffset(true);
    btn.SetText(u"Apply");
    // QTest mouse events go to the stage's native window, in the stage's own coordinates.
    QWindow* pNative = pStage->windowHandle();
    // (44, 16) + (40, 13) = (84, 29), well inside the 92 × 27 body that spans x 44..135 and y
    // 16..42.
    const QPoint inside = at + QPoint(40, 13);
    switch (c.state) {
    case PushState::Normal:
        // (2, 2) is outside the button, so a pointer left over from an earlier case cannot keep it
        // hovered.
        QTest::mouseMove(pNative, QPoint(2, 2));
        break;
    case PushState::Hover:
        QTest::mouseMove(pNative, inside);
        break;
    case PushState::Pressed:
        QTest::mouseMove(pNative, inside);
        // The press is held through both grabs and released only after the bare shot. That way
        // both pictures show the pressed state, and their difference is the text alone.
        QTest::mousePress(pNative, Qt::LeftButton, {}, inside);
        break;
    case PushState::Disabled:
        QTest::mouseMove(pNative, QPoint(2, 2));
        btn.EnableWindow(false);
        break;
    }
    // Lets the state change repaint before the grab.
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(*pStage);
    KeepScreenshot(picture, c.szFile);
    // A second grab without text. Comparing it with the first isolates the glyphs, whatever the
    // state image looks like.
    btn.SetText({});
    QCoreApplication::processEvents();
    const QImage bare = ShotOf(*pStage);
    if (c.state == PushState::Pressed) {
        QTest::mouseRelease(pNative, Qt::LeftButton, {}, inside);
    }

    // The state image where the button stands (pressed: moved by (-1, +1)); a disabled button
    // without an image of its own shows its normal one dimmed, never nothing.
    const QImage image = Skin(c.szImage);
    // Only the pressed state is shifted; every other state is checked at the button's own corner.
    const QPoint drawnAt = at + (c.state == PushState::Pressed ? QPoint(-1, 1) : QPoint(0, 0));
    if (c.state == PushState::Disabled) {
        // Below 0.2 means the normal image is not shown unaltered. The next check shows that
        // something is still drawn there.
        EXPECT_LT(ShownFraction(picture, image, drawnAt), 0.2) << "drawn dimmed";
        // The stage's plain background, compared as RGB32. More than 100 of the 2484 pixels must
        // differ, so the dimmed body is really drawn.
        const QImage under = pStage->Background().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(DifferentPixels(bare, under, QRect(at, QSize(92, 27))), 100)
            << "the button's body shows over the background";
    } else {
        // The glyphs cover part of the image; the rest must be the skin's own pixels.
        EXPECT_GT(ShownFraction(picture, image, drawnAt), 0.7);
    }
    // Compared at the unshifted corner even for the pressed row.
    if (c.szNotImage) {
        EXPECT_LT(ShownFraction(picture, Skin(c.szNotImage), at), 0.5) << "the other state's image";
    }
    // At least 40 of the 2484 pixels must change between the shots with and without "Apply".
    EXPECT_GT(DifferentPixels(picture, bare, QRect(at, QSize(92, 27))), 40) << "the text \"Apply\"";
}

// The disabled row expects the normal image: there is no disabled image, so the normal one is
// dimmed.
INSTANTIATE_TEST_SUITE_P(States, PushButtonShot,
                         testing::Values(PushCase{"button-push-normal", PushState::Normal, u"button3_nr.png",
                                                  u"button3_ov.png"},
                                         PushCase{"button-push-hover", PushState::Hover, u"button3_ov.png",
                                                  u"button3_nr.png"},
                                         PushCase{"button-push-pressed", PushState::Pressed, u"button3_dn.png",
                                                  u"button3_nr.png"},
                                         PushCase{"button-push-disabled", PushState::Disabled,
                                                  u"button3_nr.png", u"button3_ov.png"}),
                         [](const testing::TestParamInfo<PushCase>& row) {
                             // gtest test names accept only letters, digits and underscores, so
                             // the dashes of the file names become underscores.
                             std::string name = row.param.szFile;
                             for (char& ch : name) ch = ch == '-' ? '_' : ch;
                             return name;
                         });

// The same button on a light window without a background of its own: its image must show
// there too, not only its text, enabled or not.
TEST_F(ScreenshotTest, APushButtonOnALightWindowShowsItsImage) {
    // The pointer is parked far from where the button will stand, so it is drawn unhovered.
    Move(QPoint(300, 250));
    QCoreApplication::processEvents();
    // The window before the button exists, for the disabled comparison below.
    const QImage empty = ShotOf(*parent);
    CPngBtn btn(parent.get());
    const QPoint at(20, 20);
    // No parent background is given here, unlike on the stages.
    ASSERT_EQ(btn.Create({.stem = u"button3", .rc = QRect(at, QSize())}), 1);
    btn.SetText(u"Apply");
    QCoreApplication::processEvents();
    EXPECT_GT(ShownFraction(ShotOf(*parent), Skin(u"button3_nr.png"), at), 0.7);

    btn.EnableWindow(false);
    QCoreApplication::processEvents();
    // The dimmed dark body over the light window: most of the button's pixels changed.
    EXPECT_GT(DifferentPixels(ShotOf(*parent), empty, QRect(at, QSize(92, 27))), 92 * 27 * 3 / 4);
}

// ---- check box, combo --------------------------------------------------------------------

TEST_F(ScreenshotTest, CheckBoxOffAndOn) {
    // A fresh stage for each pass, so the unticked picture cannot leak into the ticked one.
    for (const bool bTicked : {false, true}) {
        auto pStage = MakeStage({180, 40});
        CPngBtn check(pStage.get());
        const QPoint at(14, 14);
        ASSERT_EQ(check.Create({.stem = u"check", .kind = BtnKind::Check, .rc = QRect(at, QSize()),
                                .pParentBkg = &pStage->Background()}),
                  1);
        ASSERT_TRUE(check.IsCreated());
        check.SetTicked(bTicked);
        CPngBtn label(pStage.get());
        label.Create({.rc = QRect(34, 8, 140, 24), .pParentBkg = &pStage->Background()});
        label.SetText(u"Apply at once", 1);
        // (170, 2) lies away from the box at (14, 14), so no hover image replaces the state image.
        QTest::mouseMove(pStage->windowHandle(), QPoint(170, 2));
        QCoreApplication::processEvents();
        const QImage picture = ShotOf(*pStage);
        KeepScreenshot(picture, bTicked ? "check-on" : "check-off");
        // Above 0.9 for the expected image but below 0.9 for the other one, so the two pictures
        // cannot be the same.
        EXPECT_GT(ShownFraction(picture, Skin(bTicked ? u"check_dn.png" : u"check_nr.png"), at), 0.9);
        EXPECT_LT(ShownFraction(picture, Skin(bTicked ? u"check_nr.png" : u"check_dn.png"), at), 0.9)
            << "the two states look different";
        const QImage under = pStage->Background().convertToFormat(QImage::Format_RGB32);
        // The label's rectangle must differ from the bare background by at least 40 pixels.
        EXPECT_GT(DifferentPixels(picture, under, QRect(34, 8, 140, 24)), 40) << "the label";
    }
}

TEST_F(ScreenshotTest, ComboClosedAndDroppedDown) {
    // The drop-down needs the skin menu, which is closed and unloaded at the end.
    ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
    auto pStage = MakeStage({240, 60});
    CComboBtn combo(pStage.get());
    const QPoint at(24, 16);
    // The down state reuses the normal image.
    ASSERT_EQ(combo.Create({.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                            .rc = QRect(at, QSize()), .pParentBkg = &pStage->Background()}),
              1);
    for (const auto& [name, nValue] : {std::pair{u"125 Hz", 1u}, {u"250 Hz", 2u}, {u"500 Hz", 3u},
                                       {u"1000 Hz", 4u}}) {
        combo.AddItem(0, name, nValue);
    }
    combo.SetTextColors(gVar.Btn_txt_clr_nr, gVar.Btn_txt_clr_nr, gVar.Btn_txt_clr_nr);
    // Value 4 picks "1000 Hz"; its name is then set as the button's text.
    combo.SelectByValue(4);
    combo.SetText(combo.GetText(), 10);
    QTest::mouseMove(pStage->windowHandle(), QPoint(230, 2));
    QCoreApplication::processEvents();
    const QImage closed = ShotOf(*pStage);
    KeepScreenshot(closed, "combo-closed");
    EXPECT_GT(ShownFraction(closed, Skin(u"combo_nr.png"), at), 0.7);
    // The text is blanked for one grab to show that the "1000 Hz" glyphs change the picture, then
    // restored from item 3.
    combo.SetText({});
    QCoreApplication::processEvents();
    EXPECT_GT(DifferentPixels(closed, ShotOf(*pStage), QRect(at + QPoint(10, 0), QSize(80, 25))), 40)
        << "\"1000 Hz\"";
    combo.SetText(combo.Items(0)[3].name, 10);

    // (24, 16) + (60, 12) = (84, 28), inside the button, opens the popup.
    QTest::mouseClick(pStage->windowHandle(), Qt::LeftButton, {}, at + QPoint(60, 12));
    QCoreApplication::processEvents();
    QWidget* pMenu = QApplication::activePopupWidget();
    ASSERT_NE(pMenu, nullptr);
    // The pointer over the second item, as while choosing.
    QTest::mouseMove(pMenu->windowHandle(), QPoint(40, 37));
    QCoreApplication::processEvents();
    // The popup is a separate window. WithPopup places it into the stage's picture at the stage's
    // screen origin.
    const QImage dropped = WithPopup(ShotOf(*pStage), pStage->mapToGlobal(QPoint(0, 0)), *pMenu);
    KeepScreenshot(dropped, "combo-dropped");
    // 16 + 25 + 4 · 25 = 141: the four rows hang below the 25-pixel button and extend the picture
    // past the stage's 60 pixels.
    EXPECT_EQ(dropped.height(), at.y() + 25 + 4 * 25);
    // Four item rows under the button, each with its name.
    for (int nRow = 0; nRow < 4; ++nRow) {
        // Row n spans y = 41 + 25n, just below the button.
        EXPECT_GT(LightPixels(dropped, QRect(at.x() + 2, at.y() + 25 + 25 * nRow, 185, 25), 120), 10)
            << "row " << nRow;
    }
    // The menu is closed and events are run before unloading, so nothing still refers to it.
    CloseSkinmenu(kNoWindow);
    QCoreApplication::processEvents();
    UnloadSkinmenu();
}

// ---- sliders -----------------------------------------------------------------------------

TEST_F(ScreenshotTest, HorizontalSliderWithItsScale) {
    auto pStage = MakeStage({240, 50});
    CPngSliderBar bar(pStage.get());
    // The track is 200 long and 18 high, matching the thumb.
    const QRect track(20, 16, 200, 18);
    ASSERT_EQ(bar.CreateBar(CSkin::Instance().Image(u"slider2.png"), &pStage->Background(), 1, 5, 3, QPoint(8, 6),
                            false, track, track),
              1);
    std::vector<int> scale;
    // Five positions for the range 1..5, spread along the 200-pixel track with an 18-pixel thumb.
    ASSERT_EQ(CPngSliderBar::average_scale_on_bar(scale, 200, 18, 5), 5);
    bar.SetScalePos(scale);
    // Position 3 is the middle of 1..5, that is scale[2].
    bar.SetPos(3, false);
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(*pStage);
    KeepScreenshot(picture, "slider-horizontal");
    EXPECT_TRUE(boxes.empty());
    // The track image at its offset, the thumb centred on the middle scale position.
    const QImage trackImage = Skin(u"bar.png");
    // The track image's top-left 40 × 6, drawn at the (8, 6) offset passed to CreateBar.
    EXPECT_GT(ShownFraction(picture, trackImage.copy(0, 0, 40, 6), track.topLeft() + QPoint(8, 6)), 0.8);
    // The thumb is 18 wide, so its left edge lies 9 before the scale position.
    EXPECT_GT(ShownFraction(picture, Skin(u"slider2.png"), track.topLeft() + QPoint(scale[2] - 9, 0)), 0.8);
}

TEST_F(ScreenshotTest, DpiSliderWithItsScale) {
    auto pStage = MakeStage({80, 300});
    CPngSliderBar bar(pStage.get());
    // A vertical track, 30 wide and 282 long; the thumb lies across it.
    const QRect track(25, 9, 30, 282);
    ASSERT_EQ(bar.CreateDpiBar(CSkin::Instance().MouseImage(u"slider.png"), &pStage->Background(), 1, 6, 1, QPoint(0, 0),
                               true, track, track),
              1);
    std::vector<int> scale;
    ASSERT_EQ(CPngSliderBar::average_scale_on_bar(scale, 282, 30, 6), 6);
    bar.SetScalePos(scale);
    // 1600 is the third table entry, so it maps to position 3 of 1..6.
    bar.SetValueTable({400, 800, 1600, 3200, 6400, 12000});
    bar.SetPos(1600, false);
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(*pStage);
    KeepScreenshot(picture, "slider-dpi");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bar.Thumb().GetPos(), 3);
    const QImage thumb = CSkin::Instance().MouseImage(u"slider.png").convertToFormat(QImage::Format_ARGB32);
    // The thumb is 30 long along the track, so its top lies 15 above scale[2].
    EXPECT_GT(ShownFraction(picture, thumb, track.topLeft() + QPoint(0, scale[2] - 15)), 0.8);
    const QImage trackImage = CSkin::Instance().MouseImage(u"dpi-bar.png").convertToFormat(QImage::Format_ARGB32);
    // Position 3 lies well below the top 20 rows, so only the track image shows there.
    EXPECT_GT(ShownFraction(picture, trackImage.copy(0, 0, 30, 20), track.topLeft()), 0.8)
        << "the track's top, clear of the thumb";
}

// ---- windows -----------------------------------------------------------------------------

TEST_F(ScreenshotTest, ProgressWindowAtZeroHalfAndFull) {
    const QImage background = Skin(u"progress_nr.png");
    const QImage fill = Skin(u"progress_ov.png");
    for (const int nPercent : {0, 50, 100}) {
        CProgressDlg dlg;
        // A text from the program's table stands as the title.
        dlg.ConfigureForApply(Text("tc_msg12"));
        ASSERT_TRUE(dlg.Create());
        dlg.SendMessage(WM_APPLY_PROGRESS, std::uintptr_t(nPercent), 0);
        const QImage picture = ShotOf(dlg);
        KeepScreenshot(picture, "window-progress-" + std::to_string(nPercent));
        // The fill end follows 45 + (486 − 45) · p div 100: 45 at 0, 265 at 50, 486 at 100.
        const int nEnd = dlg.FillEnd();
        // Left of the fill end the fill image shows, right of it the background.
        const QRect filled(45, 101, std::max(0, nEnd - 45), 22);
        const QRect empty(nEnd + 1, 101, std::max(0, 486 - nEnd - 1), 22);
        if (!filled.isEmpty()) {
            EXPECT_GT(ShownFraction(picture, fill.copy(filled), filled.topLeft()), 0.9) << nPercent;
        }
        if (!empty.isEmpty()) {
            EXPECT_GT(ShownFraction(picture, background.copy(empty), empty.topLeft()), 0.9) << nPercent;
        }
        // The title text is checked as at least 30 pixels brighter than 150.
        EXPECT_GT(LightPixels(picture, QRect(15, 12, 440, 20), 150), 30) << "the white text";
        // Each pass destroys its dialog before the next one is created.
        dlg.DestroyWindow();
    }
}

TEST_F(ScreenshotTest, AboutWindow) {
    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(parent.get()));
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(dlg);
    KeepScreenshot(picture, "window-about");
    ASSERT_EQ(picture.size(), QSize(350, 300));
    EXPECT_GT(ShownFraction(picture, Skin(u"setting.png"), QPoint(10, 9)), 0.8) << "the icon";
    // The close button is placed 36 pixels from the right edge of the 350-pixel window.
    EXPECT_GT(ShownFraction(picture, Skin(u"exit_nr.png"), QPoint(350 - 36, 10)), 0.8) << "the close button";
    EXPECT_GT(LightPixels(picture, QRect(38, 6, 100, 20), 120), 15) << "the title";
    EXPECT_GT(LightPixels(picture, QRect(80, 90, 180, 20), 120), 15) << "the version";
    dlg.DestroyWindow();
}

TEST_F(ScreenshotTest, SkinnedPopupMenu) {
    ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
    // Three top-level entries, plus three entries whose parent field is 1.
    const std::vector<MenuItem> items{{kMenuTopLevel, 1, u"Left button"},
                                      {kMenuTopLevel, 2, u"DPI"},
                                      {kMenuTopLevel, 3, u"Macro"},
                                      {1, 10, u"DPI up"},
                                      {1, 11, u"DPI down"},
                                      {1, 12, u"DPI lock"}};
    // The checks below assume 25-pixel rows and 160-pixel columns, the two numbers passed here.
    ASSERT_EQ(ShowSkinmenu(parent->GetSafeHwnd(), 25, 160, parent->mapToGlobal(QPoint(10, 10)),
                           gVar.Menu_txt_clr_nr, gVar.Menu_txt_clr_ov, gVar.Menu_txt_clr_dn, 0, items),
              1);
    QWidget* pMenu = QApplication::activePopupWidget();
    ASSERT_NE(pMenu, nullptr);
    // Pointing at the header opens its sub-menu; then at its second item.
    QTest::mouseMove(pMenu->windowHandle(), QPoint(40, 5));
    QTest::mouseMove(pMenu->windowHandle(), QPoint(40, 37));
    QTest::mouseMove(pMenu->windowHandle(), QPoint(200, 62));
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(*pMenu);
    KeepScreenshot(picture, "menu-popup");
    // The sub-items' column beside their header, from its row down.
    ASSERT_EQ(picture.size(), QSize(320, 100));
    for (int nRow = 0; nRow < 3; ++nRow) {
        EXPECT_GT(LightPixels(picture, QRect(0, 25 * nRow, 160, 25), 120), 10) << "item " << nRow;
        EXPECT_GT(LightPixels(picture, QRect(160, 25 * (nRow + 1), 160, 25), 120), 10) << "sub-item " << nRow;
    }
    // The sub-items' column starts one row down, so its first row stays dark.
    EXPECT_EQ(LightPixels(picture, QRect(160, 0, 160, 25), 120), 0) << "nothing above the sub-items";
    // The item under the pointer is drawn in the over state, unlike its neighbours.
    EXPECT_NE(picture.pixel(300, 62), picture.pixel(300, 37));
    // Closed and events run before the unload, as in the combo test.
    CloseSkinmenu(kNoWindow);
    QCoreApplication::processEvents();
    UnloadSkinmenu();
}

}  // namespace
}  // namespace pexon::test
