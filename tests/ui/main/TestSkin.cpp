/*
 * Builds a throwaway program folder for one test: the constructor draws each skin image with a
 * small Qt painter helper, saves it as a PNG under the folder's "skins" directory, points
 * gVar.ProgramFolder at the folder and sets the text and button colours before loading the
 * reference texts. The constructor's initialiser list copies the program folder and the catalogue
 * options before any of them change, and the destructor writes that copy back and then restores
 * the program folder. Images whose SkinParts flag is false are never written, so a test can see
 * how the windows cope without them.
 */
#include "TestSkin.h"

#include "app/TextTable.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

namespace pexon::test {
namespace {

// Premultiplied ARGB, so a colour of 0 gives a fully transparent image that later drawing shows
// through.
QImage Filled(int nWidth, int nHeight, QRgb colour) {
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QImage MessageBackground() {
    QImage image = Filled(525, 200, kSkinMsgBackground);
    QPainter dc(&image);
    dc.fillRect(0, 0, 525, 36, QColor(0x2C, 0x34, 0x42));  // title bar
    dc.setPen(QColor(0x60, 0x70, 0x88));
    // A 1-pixel pen outlines width + 1 by height + 1 pixels, so 524 by 199 lands the frame on the
    // last column and row of the 525 by 200 image.
    dc.drawRect(0, 0, 524, 199);
    return image;
}

QImage Icon() {
    QImage image = Filled(48, 48, 0);
    QPainter dc(&image);
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setBrush(QColor::fromRgba(kSkinIcon));
    dc.setPen(Qt::NoPen);
    dc.drawEllipse(2, 2, 44, 44);
    return image;
}

// Two crossed 2-pixel lines on the given background; the same cross is saved once per button
// state.
QImage CloseGlyph(QRgb background) {
    QImage image = Filled(20, 15, background);
    QPainter dc(&image);
    dc.setPen(QPen(QColor(220, 220, 220), 2));
    dc.drawLine(6, 3, 14, 11);
    dc.drawLine(14, 3, 6, 11);
    return image;
}

QImage Notice() {
    // Transparent outside a rounded body: the notice's shape leaves those pixels out.
    QImage image = Filled(200, 200, 0);
    QPainter dc(&image);
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, 200, 200), 40, 40);
    dc.fillPath(body, QColor::fromRgba(kSkinNotice));
    return image;
}

}  // namespace

// m_dir is declared first, so the temporary folder exists before anything else is set up.
CTestSkin::CTestSkin(SkinParts parts) : m_oldFolder(gVar.ProgramFolder), m_oldOptions(gVar) {
    EXPECT_TRUE(m_dir.isValid());
    // The images are saved into this directory, so it must exist before the first Save.
    std::filesystem::create_directories(Folder() / "skins");
    if (parts.bMsgBackground) Save(MessageBackground(), "msg_nr.png");
    if (parts.bMsgIcon) Save(Icon(), "msgico.png");
    if (parts.bNoticeImage) Save(Notice(), "notify.png");
    Save(CloseGlyph(0xFF303A48), "exit_nr.png");
    Save(CloseGlyph(0xFFC03030), "exit_ov.png");
    Save(Filled(92, 27, kSkinButton), "button3_nr.png");
    Save(Filled(92, 27, kSkinButtonOver), "button3_ov.png");

    gVar.ProgramFolder = Folder();
    gVar.Txt_clr = MakeRgb(200, 200, 200);
    gVar.Btn_txt_clr_nr = MakeRgb(200, 200, 200);
    gVar.Btn_txt_clr_ov = MakeRgb(255, 255, 255);
    gVar.Btn_txt_clr_dn = MakeRgb(67, 156, 200);
    gVar.BtnTips = 0;
    gVar.FrameDebug = 0;
    LoadTexts(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
}

CTestSkin::~CTestSkin() {
    // Only the CatalogueVars part of gVar is overwritten with the copy taken at construction; the
    // program folder is then set back on its own.
    static_cast<CatalogueVars&>(gVar) = m_oldOptions;
    gVar.ProgramFolder = m_oldFolder;
}

std::filesystem::path CTestSkin::Folder() const { return m_dir.path().toStdString(); }

void CTestSkin::Save(const QImage& image, const char* szName) const {
    const std::filesystem::path path = Folder() / "skins" / szName;
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")) << path;
}

}  // namespace pexon::test
