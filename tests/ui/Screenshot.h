// Pictures of the windows, kept in the build folder (<build>/screenshots, named by
// PEXON_SCREENSHOT_DIR) for a person to look at, and the few measures the screenshot tests
// use to tell a real drawing from a broken paint: more than a handful of colours, the skin's
// own pixels where a part stands, light text on the dark skin, the pixels a text changed.
#pragma once

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/Types.h"
#include "ui/app/AppFont.h"
#include "ui/controls/Skin.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace pexon::test {

// The look the program has once started with the reference catalogue in the build's program
// folder: its language texts, its text colours, and its interface font made as start-up makes
// it (the catalogue's face "DejaVu Sans", or the fallback font when the program folder has no
// font file) and shared with the controls. Put back when it goes.
class CProductLook {
public:
    CProductLook() : m_saved(gVar) {
        // Txt_clr, Btn_txt_clr_* and Menu_txt_clr_* of data/Cfg.ini.
        gVar.Txt_clr = MakeRgb(210, 214, 220);
        gVar.Btn_txt_clr_nr = gVar.Menu_txt_clr_nr = MakeRgb(190, 196, 204);
        gVar.Btn_txt_clr_ov = gVar.Menu_txt_clr_ov = MakeRgb(255, 255, 255);
        gVar.Btn_txt_clr_dn = gVar.Menu_txt_clr_dn = MakeRgb(0, 196, 180);
        gVar.BtnTips = 0;
        gVar.FrameDebug = 0;
        if (CreateAppFont(u"DejaVu Sans", PEXON_TEST_PROGRAM) == 0) {
            CreateFallbackFont();
        }
        LoadTexts(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
    }
    ~CProductLook() {
        Texts().Clear();
        ReleaseAppFont();
        static_cast<CatalogueVars&>(gVar) = m_saved;
    }
    CProductLook(const CProductLook&) = delete;
    CProductLook& operator=(const CProductLook&) = delete;

private:
    CatalogueVars m_saved;
};

// The widget as it shows on screen, opaque.
inline QImage ShotOf(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many different colours rc holds (every pixel counted).
inline int ColourCount(const QImage& picture, const QRect& rc) {
    std::set<QRgb> colours;
    const QRect area = rc.intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            colours.insert(picture.pixel(x, y) | 0xFF000000u);
        }
    }
    return int(colours.size());
}

// How many pixels of rc satisfy the test.
inline int CountPixels(const QImage& picture, const QRect& rc, const std::function<bool(QRgb)>& test) {
    int nCount = 0;
    const QRect area = rc.intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            nCount += test(picture.pixel(x, y)) ? 1 : 0;
        }
    }
    return nCount;
}

// Light grey or white glyph pixels: the skin's texts on its dark backgrounds.
inline int LightPixels(const QImage& picture, const QRect& rc, int nLevel = 150) {
    return CountPixels(picture, rc, [nLevel](QRgb p) {
        return qRed(p) > nLevel && qGreen(p) > nLevel && qBlue(p) > nLevel;
    });
}

// How many pixels of part, an image drawn at 'at' in the picture, show there (within a small
// tolerance; fully transparent pixels of the part are not counted), out of its opaque ones.
// Telling whether a skin image was drawn where its control stands.
inline double ShownFraction(const QImage& picture, const QImage& part, QPoint at) {
    const QImage src = part.convertToFormat(QImage::Format_ARGB32);
    int nOpaque = 0;
    int nShown = 0;
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb s = src.pixel(x, y);
            if (qAlpha(s) < 250 || !picture.rect().contains(at + QPoint(x, y))) continue;
            ++nOpaque;
            const QRgb p = picture.pixel(at + QPoint(x, y));
            nShown += std::abs(qRed(p) - qRed(s)) <= 6 && std::abs(qGreen(p) - qGreen(s)) <= 6 &&
                      std::abs(qBlue(p) - qBlue(s)) <= 6;
        }
    }
    return nOpaque == 0 ? 0.0 : double(nShown) / nOpaque;
}

// How many pixels of rc differ between two pictures of the same window (by more than a
// little in some channel): what a text or a part added to the second picture drew.
inline int DifferentPixels(const QImage& a, const QImage& b, const QRect& rc) {
    int nCount = 0;
    const QRect area = rc.intersected(a.rect()).intersected(b.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            nCount += std::abs(qRed(p) - qRed(q)) > 12 || std::abs(qGreen(p) - qGreen(q)) > 12 ||
                      std::abs(qBlue(p) - qBlue(q)) > 12;
        }
    }
    return nCount;
}

// Keeps the picture as <name>.png in the screenshot folder after checking that it holds a
// drawing at all (not empty, not one flat colour).
inline void KeepScreenshot(const QImage& picture, const std::string& name) {
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_GT(ColourCount(picture, picture.rect()), 4) << name << " is a flat picture";
    ASSERT_TRUE(QDir().mkpath(PEXON_SCREENSHOT_DIR));
    const QString file = QString(PEXON_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(picture.save(file, "PNG")) << file.toStdString();
}

// A picture with a popup (a drop-down, a menu) laid over its owner's picture where it shows
// on screen, as a person sees them together.
inline QImage WithPopup(const QImage& owner, QPoint ownerScreen, QWidget& popup) {
    const QImage menu = ShotOf(popup);
    const QPoint at = popup.mapToGlobal(QPoint(0, 0)) - ownerScreen;
    const QRect all = QRect(QPoint(0, 0), owner.size()).united(QRect(at, menu.size()));
    QImage picture(all.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x0F, 0x0F, 0x0F));
    QPainter dc(&picture);
    dc.drawImage(-all.topLeft(), owner);
    dc.drawImage(at - all.topLeft(), menu);
    return picture;
}

}  // namespace pexon::test
