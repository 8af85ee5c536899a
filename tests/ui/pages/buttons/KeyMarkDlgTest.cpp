// The mouse picture: its marks where the catalogue puts them, a lit mark drawn from the pressed
// picture, the mask of the lighting preview with its size checks against a skin folder of the
// test's own, and the blend of one pixel worked out by hand.
#include "tests/support/TempFolder.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/controls/PngBtn.h"
#include "ui/pages/buttons/KeyMarkDlg.h"

#include <filesystem>

namespace pexon::test {
namespace {

// Places the picture as the main window does and keeps Create's result in nCreated, which the
// tests read as 1 when the picture works and 0 when the program is to close.
class KeyMarkDlgTest : public ButtonsTest {
protected:
    // The picture where the main window puts it, over its part of the main background.
    CKeyMarkDlg& Open(QWidget* pParent) {
        // Create gets the 400 by 400 part of main_nr.png lying under the picture's own position,
        // so the picture sits over matching background pixels.
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        const QPoint at(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y);
        auto* pMarks = new CKeyMarkDlg(pParent);
        nCreated = pMarks->Create(at, CSkin::CutBackground(main, QRect(at, QSize(400, 400))));
        return *pMarks;
    }
    // Turns the catalogue's edge-based Rect into Qt's origin-and-size form, so a zeroed Rect gives
    // an empty QRect.
    static QRect MarkRect(int n) {
        const Rect& r = gVar.pSensorCfg->markRect[n];
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Stays -1 until Open has called Create.
    int nCreated = -1;
};

TEST_F(KeyMarkDlgTest, MarksStandWhereTheCatalogueSaysAndOneLightsFromThePressedPicture) {
    CRecordingWnd stage;
    stage.resize(1000, 650);
    CKeyMarkDlg& marks = Open(&stage);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    EXPECT_EQ(nCreated, 1);
    EXPECT_EQ(marks.geometry(), QRect(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y, 400, 400));
    EXPECT_TRUE(marks.HasMask());
    // Only the reference mouse's ten buttons show a mark, each at its catalogue area, and the rest
    // stay hidden.
    for (int n = 0; n < kMouseButtons; ++n) {
        EXPECT_EQ(marks.Mark(n)->isVisible(), n < 10) << n;
        if (n < 10) {
            EXPECT_EQ(marks.Mark(n)->geometry(), MarkRect(n)) << n;
        }
    }

    // The screenshots before and after the highlight are compared region by region.
    const QImage out = ShotOf(marks);
    marks.Highlight(2);
    QCoreApplication::processEvents();
    const QImage lit = ShotOf(marks);
    const QRect wheel = MarkRect(2);
    // Converted to RGB32 so its pixels compare with the screenshot's.
    const QImage pressed = marks.PressedPicture().convertToFormat(QImage::Format_RGB32);
    // Inside the wheel's area the pressed picture, outside it the picture as it was.
    EXPECT_EQ(lit.copy(wheel), pressed.copy(wheel));
    EXPECT_GT(DifferentPixels(out, lit, wheel), 0) << "the pressed picture differs there";
    // The band above the wheel's area must be unchanged, so the highlight touches only that mark's
    // area.
    EXPECT_EQ(DifferentPixels(out, lit, QRect(0, 0, 400, wheel.top())), 0);
    KeepScreenshot(lit, "mouse-picture-mark-lit");

    // -1 removes the highlight, and every pixel must match the first screenshot again.
    marks.Highlight(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(DifferentPixels(out, ShotOf(marks), marks.rect()), 0);

    // A mouse with three buttons, one of them without an area: two marks.
    gVar.pSensorCfg->buttonCount = 3;
    // A zeroed area hides its mark even within buttonCount, so of three buttons only marks 0 and 2
    // show after Refresh.
    gVar.pSensorCfg->markRect[1] = Rect{};
    marks.Refresh();
    for (int n = 0; n < kMouseButtons; ++n) {
        EXPECT_EQ(marks.Mark(n)->isVisible(), n == 0 || n == 2) << n;
    }
}

// The cases expect the colour weighted by alpha/255 plus the pixel weighted by the rest, with
// fractions dropped: alpha 1 lays 1 of white over black, and alpha 255 gives the colour alone.
TEST_F(KeyMarkDlgTest, BlendOfOnePixel) {
    struct Case {
        ColorRef colour;
        QRgb pixel;
        std::uint8_t alpha;
        QRgb blended;
    };
    const Case cases[] = {
        // 255·0.2 + 100·0.8 = 131, 50·0.8 = 40, 200·0.8 = 160
        {MakeRgb(255, 0, 0), qRgb(100, 50, 200), 51, qRgb(131, 40, 160)},
        // a = 128: 10·0.498 = 4.98 → 4; 196·0.502 + 20·0.498 = 108.35; 180·0.502 + 30·0.498 = 105.29
        {MakeRgb(0, 196, 180), qRgb(10, 20, 30), 128, qRgb(4, 108, 105)},
        {MakeRgb(255, 255, 255), qRgb(0, 0, 0), 1, qRgb(1, 1, 1)},
        {MakeRgb(10, 20, 30), qRgb(200, 100, 50), 255, qRgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CKeyMarkDlg::Blend(c.colour, c.pixel, c.alpha), c.blended) << int(c.alpha);
    }
}

// Every third pixel in both directions is checked against Blend with the mask's alpha: alpha 0
// keeps the normal picture, and any other alpha tints with the callback's colour for that x.
TEST_F(KeyMarkDlgTest, ThePreviewTintsOnlyWhereTheMaskLets) {
    CRecordingWnd stage;
    stage.resize(1000, 650);
    CKeyMarkDlg& marks = Open(&stage);
    // The mask is read straight from the skin as ARGB32, so qAlpha reads its real alpha.
    const QImage mask = CSkin::ImageFile(CSkin::Instance().Path(u"ms_mk.skn")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mask.size(), QSize(400, 400));
    const QImage normal = marks.NormalPicture().convertToFormat(QImage::Format_RGB32);
    // Splitting at x = 200, red to the left and blue to the right, makes both colours appear in
    // the checked samples.
    marks.SetPreviewColours([](int x, int) { return x < 200 ? MakeRgb(255, 0, 0) : MakeRgb(0, 0, 255); });
    const QImage tinted = marks.Picture().convertToFormat(QImage::Format_RGB32);
    int nTinted = 0;
    for (int y = 0; y < 400; y += 3) {
        for (int x = 0; x < 400; x += 3) {
            const int a = qAlpha(mask.pixel(x, y));
            const QRgb expected = a == 0 ? normal.pixel(x, y)
                                         : CKeyMarkDlg::Blend(x < 200 ? MakeRgb(255, 0, 0) : MakeRgb(0, 0, 255),
                                                              normal.pixel(x, y), std::uint8_t(a));
            ASSERT_EQ(tinted.pixel(x, y), expected) << x << "," << y;
            nTinted += a != 0;
        }
    }
    EXPECT_GT(nTinted, 100) << "the pack's mask lets some light through";
    // An empty callback turns the preview off and leaves the normal picture.
    marks.SetPreviewColours({});
    EXPECT_EQ(marks.Picture(), marks.NormalPicture());
}

// A skin folder with the mouse pictures and the mask the case gives.
class MaskCheckTest : public KeyMarkDlgTest {
protected:
    // Copies three mouse pictures and the message box and button pictures, writes the given mask
    // as ms_mk.skn or leaves it out when pMask is null, and points gVar.ProgramFolder at the copy.
    void UseSkin(const QImage* pMask) {
        const std::filesystem::path skins = m_folder.Path() / "skins";
        std::filesystem::create_directories(skins / "mouse");
        for (const char* name : {"mouse_nr.png", "mouse_dn.png", "number1.png"}) {
            std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "mouse" / name,
                                       skins / "mouse" / name);
        }
        std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "msg_nr.png",
                                   skins / "msg_nr.png");
        std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "button3_nr.png",
                                   skins / "button3_nr.png");
        std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "button3_ov.png",
                                   skins / "button3_ov.png");
        if (pMask) {
            // The mask is saved as PNG under the .skn name, the file CSkin::ImageFile reads as an
            // image above.
            ASSERT_TRUE(pMask->save(QString::fromStdString((skins / "ms_mk.skn").string()), "PNG"));
        }
        gVar.ProgramFolder = m_folder.Path();
    }
    TempFolder m_folder{"ms-mask"};
};

TEST_F(MaskCheckTest, AMissingMaskIsToldAndThePictureWorksOn) {
    UseSkin(nullptr);
    CRecordingWnd stage;
    std::u16string shown;
    // Open runs with its message box answered by a click on the first button, and the result is
    // nCreated once the box has closed.
    const int nResult = WithUserSteps<int>(
        [&] { Open(&stage); return nCreated; },
        [&](CMsgDlg& open) {
            shown = open.GetMessage();
            Click(open.GetButton(kMsgFirstButtonId));
        });
    EXPECT_EQ(nResult, 1);
    // A missing mask only warns: Create still returns 1, and no WM_CLOSE reaches the parent.
    EXPECT_EQ(shown, u"ms_mk is not exist");
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.Messages(WM_CLOSE).empty());
}

TEST_F(MaskCheckTest, AMaskOfAnotherSizeClosesTheProgram) {
    // 40 by 40 differs from the 400 by 400 normal picture, which sets off the size check.
    QImage small(40, 40, QImage::Format_ARGB32);
    small.fill(Qt::white);
    UseSkin(&small);
    CRecordingWnd stage;
    std::u16string shown;
    CKeyMarkDlg* pMarks = nullptr;
    const int nResult = WithUserSteps<int>(
        [&] { pMarks = &Open(&stage); return nCreated; },
        [&](CMsgDlg& open) {
            shown = open.GetMessage();
            Click(open.GetButton(kMsgFirstButtonId));
        });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(shown, u"the size of ms_mk is not equals m_imgNormal");
    // After the size refusal no mask is kept, and exactly one WM_CLOSE reaches the parent.
    EXPECT_FALSE(pMarks->HasMask());
    QCoreApplication::processEvents();
    EXPECT_EQ(stage.Messages(WM_CLOSE).size(), 1u);
}

}  // namespace
}  // namespace pexon::test
