// Pictures of the colour swatches, the colour panel and the preset picker drawn with the
// build's skin pack, kept in <build>/screenshots. Each is checked where its parts must be:
// the colours in their cells, the preview, the skin's buttons with their texts.
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "ui/controls/Skin.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/ColorPanelDlg.h"
#include "ui/pages/PickClrDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace pexon::test {
namespace {

// Each test draws with the build's program folder and the product look, and records only the text
// of each box, without its caption. gVar, the look and the box handler are put back afterwards.
class PickerShot : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        m_pLook = std::make_unique<CProductLook>();
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view, std::u16string_view text) {
            m_boxes.emplace_back(text);
        });
    }
    void TearDown() override {
        // Restored in the reverse of SetUp's order.
        SetPlainBoxHandler(m_savedBox);
        m_pLook.reset();
        gVar = m_saved;
    }

    // The skin image is converted to ARGB32 before it is compared with the grabbed picture.
    static QImage Skin(std::u16string_view name) {
        return CSkin::Instance().Image(name).convertToFormat(QImage::Format_ARGB32);
    }
    // A 0x00BBGGRR colour as it shows on screen.
    static QRgb Shown(ColorRef clr) { return qRgb(int(clr & 0xFF), int((clr >> 8) & 0xFF), int((clr >> 16) & 0xFF)); }

    std::vector<std::u16string> m_boxes;

private:
    GlobalVars m_saved;
    std::unique_ptr<CProductLook> m_pLook;
    PlainBoxHandler m_savedBox;
};

// A row of swatches as a lighting page shows them: plain, selected, and one with no colour.
TEST_F(PickerShot, Swatches) {
    CRecordingWnd stage;
    stage.resize(220, 50);
    // The stage's #121418 differs from the swatch frame's 0x121212, so the frame checks cannot
    // pass on the stage's own background.
    stage.setStyleSheet("background-color: #121418;");
    const std::vector<ColorRef> colours{0x0000FF, 0xB4C400, 0xFF8000, 0x00FF00};
    std::vector<std::unique_ptr<CColorBtnDlg>> swatches;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto pSwatch = std::make_unique<CColorBtnDlg>(&stage);
        // Swatch i starts at x = 12 + 40i and is 28 wide, so its centre is 14 further along, at y
        // = 11 + 14 = 25.
        pSwatch->setGeometry(12 + 40 * int(i), 11, 28, 28);
        pSwatch->SetColor(colours[i]);
        swatches.push_back(std::move(pSwatch));
    }
    swatches[1]->SetSelected(true);
    // A fifth swatch, in the slot at x 172, has no colour set, only the stroke.
    auto pNone = std::make_unique<CColorBtnDlg>(&stage);
    pNone->setGeometry(12 + 40 * 4, 11, 28, 28);
    pNone->SetNoColorStroke(true);
    stage.show();
    // Waiting until the window is exposed makes sure it has been painted before the grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    const QImage picture = ShotOf(stage);
    KeepScreenshot(picture, "color-swatches");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const QPoint centre(12 + 40 * int(i) + 14, 25);
        // Shown swaps the byte order, turning 0xB4C400 into qRgb(0x00, 0xC4, 0xB4).
        EXPECT_EQ(picture.pixel(centre), Shown(colours[i])) << "swatch " << i;
        // centre.x - 12 is 2 pixels in from the swatch's left edge, inside the 3-pixel inset,
        // where the frame shows.
        EXPECT_EQ(picture.pixel(centre.x() - 12, 25), 0xFF121212u) << "the frame of swatch " << i;
    }
    // (52, 11) is the top-left corner of swatch 1, the selected one.
    EXPECT_EQ(picture.pixel(12 + 40, 11), 0xFF969696u) << "the selected swatch's outline";
    // (186, 24) is the no-colour swatch's centre column, one pixel above its centre row.
    EXPECT_EQ(picture.pixel(12 + 160 + 14, 11 + 13), 0xFFFF0000u) << "the no-colour stroke";
}

TEST_F(PickerShot, ColourPanel) {
    CColorPanelDlg panel;
    panel.SetColor(0x0080FF);  // orange
    // Create builds the panel without a modal loop, and processing events lets it lay out and
    // paint before the grab. DestroyWindow at the end takes it down.
    ASSERT_TRUE(panel.Create());
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(panel);
    KeepScreenshot(picture, "color-panel");
    ASSERT_EQ(picture.size(), QSize(385, 265));
    // Row 3 of the palette: 0xFFC0C0C0, 0xFFFF0000, ... in its cells.
    EXPECT_EQ(picture.pixel(CColorPanelDlg::PaletteCell(2, 1).center()), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(CColorPanelDlg::PaletteCell(2, 4).center()), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(CColorPanelDlg::PaletteCell(4, 7).center()), 0xFF800080u);
    EXPECT_EQ(picture.pixel(CColorPanelDlg::PreviewSquare().center()), 0xFFFF8000u) << "the preview";
    const QRect bar = CColorPanelDlg::SpectrumBar();
    // More than 100 distinct colours along one row through the bar's middle shows a spectrum
    // rather than a flat fill.
    EXPECT_GT(ColourCount(picture, QRect(bar.left(), bar.center().y(), bar.width(), 1)), 100) << "the spectrum";
    EXPECT_GT(ShownFraction(picture, Skin(u"btn_nr.png"), QPoint(265, 221)), 0.7) << "the OK button";
    EXPECT_GT(LightPixels(picture, QRect(265, 221, 100, 24), 120), 10) << "its text";
    // The fields show the colour's parts, with their labels left of them.
    for (const auto& [nId, text] : {std::pair{IDC_EDIT_R, "255"}, {IDC_EDIT_G, "128"}, {IDC_EDIT_B, "0"}}) {
        ASSERT_NE(panel.Field(nId), nullptr);
        EXPECT_EQ(panel.Field(nId)->text(), text);
        const QRect field = panel.Field(nId)->geometry();
        EXPECT_GT(LightPixels(picture, field.adjusted(2, 2, -2, -2), 120), 4) << "field " << nId;
        // The label is looked for in the 15 pixels starting 20 to the left of the field.
        EXPECT_GT(LightPixels(picture, QRect(field.left() - 20, field.top(), 15, field.height()), 120), 4)
            << "label of " << nId;
    }
    EXPECT_TRUE(m_boxes.empty());
    panel.DestroyWindow();
}

TEST_F(PickerShot, PresetPicker) {
    CPickClrDlg picker;
    picker.SetTitle(Text("tc_ms8"));
    ASSERT_TRUE(picker.Create());
    QCoreApplication::processEvents();
    const QImage picture = ShotOf(picker);
    KeepScreenshot(picture, "color-presets");
    const QImage background = Skin(u"msg_nr.png");
    ASSERT_EQ(picture.size(), background.size());
    // Only the top-left 80 by 8 strip of the background is compared.
    EXPECT_GT(ShownFraction(picture, background.copy(0, 0, 80, 8), QPoint(0, 0)), 0.9) << "the skin";
    const std::vector<QRgb> presets{0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
                                    0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
    // Preset i starts at x = 90 + 48i. Its centre, 14 further along, is read at y 114 against the
    // seven expected colours.
    for (int i = 0; i < CPickClrDlg::kPresets; ++i) {
        EXPECT_EQ(picture.pixel(90 + 48 * i + 14, 114), presets[std::size_t(i)]) << "preset " << i;
    }
    // (90, 100) is the first preset's top-left corner, where the selection outline shows.
    EXPECT_EQ(picture.pixel(90, 100), 0xFF969696u) << "the first preset starts selected";
    EXPECT_GT(ShownFraction(picture, Skin(u"btn_nr.png"), QPoint(315, 150)), 0.7) << "the OK button";
    EXPECT_GT(LightPixels(picture, QRect(315, 150, 100, 24), 120), 10) << "its text";
    // The close button's skin is expected at (489, 8), and the title's light text near the top
    // left.
    EXPECT_GT(ShownFraction(picture, Skin(u"exit_nr.png"), QPoint(489, 8)), 0.8) << "the close button";
    EXPECT_GT(LightPixels(picture, QRect(12, 9, 100, 20), 120), 10) << "the title";
    picker.DestroyWindow();
}

}  // namespace
}  // namespace pexon::test
