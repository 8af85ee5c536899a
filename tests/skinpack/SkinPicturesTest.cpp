// Checks the built device pictures against the catalogue: the keys, mouse buttons and pad
// border must be where the program hit-tests and lights them.
#include <gtest/gtest.h>

#include <QImage>

#include <map>

#include "SkinManifest.h"
#include "SkinTestSupport.h"

namespace pexon::skinpack {
namespace {

using test::ReferenceData;

const std::filesystem::path kProgram = PEXON_PROGRAM_OUT;

QImage Load(const std::string& path) {
    QImage image(QString::fromStdString((kProgram / path).string()));
    EXPECT_FALSE(image.isNull()) << path;
    return image.convertToFormat(QImage::Format_ARGB32);
}

class SkinPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto c = ReadSkinCatalogue(ReferenceData("Cfg.ini"), ReferenceData("Led.ini"), error);
        ASSERT_TRUE(c) << error;
        m_catalogue = *c;
    }
    SkinCatalogue m_catalogue;
};

bool InsideAnyKey(const std::vector<KeyCap>& keys, int x, int y) {
    for (const KeyCap& key : keys)
        if (key.rect.contains(x, y)) return true;
    return false;
}

TEST_F(SkinPicturesTest, KeyCellsLieExactlyOnTheCatalogueRectangles) {
    const QImage kb = Load("skins/keyimg.png");
    ASSERT_EQ(kb.size(), m_catalogue.keyboardSize);
    ASSERT_FALSE(m_catalogue.keys.empty());
    for (const KeyCap& key : m_catalogue.keys) {
        const QRect r = key.rect;
        // The darkest pixel of the cap, two pixels in from its edges...
        int capMin = 255;
        for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
            for (int x = r.left() + 2; x <= r.right() - 2; ++x) capMin = std::min(capMin, qGray(kb.pixel(x, y)));
        // ...against the brightest pixel of the ring just outside it (the tray).
        int ringMax = 0;
        auto ring = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= kb.width() || y >= kb.height() || InsideAnyKey(m_catalogue.keys, x, y)) return;
            ringMax = std::max(ringMax, qGray(kb.pixel(x, y)));
        };
        for (int x = r.left(); x <= r.right(); ++x) { ring(x, r.top() - 1); ring(x, r.bottom() + 1); }
        for (int y = r.top(); y <= r.bottom(); ++y) { ring(r.left() - 1, y); ring(r.right() + 1, y); }
        EXPECT_GT(capMin, ringMax + 8) << "K" << key.number << " at " << r.left() << "," << r.top();
    }
}

TEST_F(SkinPicturesTest, HandPickedKeysOfTheReferenceKeyboard) {
    // Esc (11,11)-(37,37), the space bar (116,165)-(289,191), keypad + (613,81)-(639,135),
    // and the gap between Esc and F1 at x 50.
    const QImage kb = Load("skins/keyimg.png");
    const auto gray = [&](int x, int y) { return qGray(kb.pixel(x, y)); };
    const int tray = gray(50, 24);
    for (const QPoint& inside : {QPoint(34, 32), QPoint(13, 13), QPoint(200, 186), QPoint(636, 130), QPoint(615, 84)})
        EXPECT_GT(gray(inside.x(), inside.y()), tray + 8) << inside.x() << "," << inside.y();
    for (const QPoint& outside : {QPoint(38, 24), QPoint(9, 24), QPoint(200, 193), QPoint(641, 100), QPoint(612, 100)})
        EXPECT_LT(gray(outside.x(), outside.y()), tray + 8) << outside.x() << "," << outside.y();
}

TEST_F(SkinPicturesTest, MouseButtonAreasLieOnTheMouseAndLightUp) {
    const QImage normal = Load("skins/mouse/mouse_nr.png");
    const QImage lit = Load("skins/mouse/mouse_dn.png");
    ASSERT_EQ(normal.size(), kMousePictureSize);
    ASSERT_EQ(m_catalogue.marks.size(), 10u);
    for (size_t i = 0; i < m_catalogue.marks.size(); ++i) {
        const QRect m = m_catalogue.marks[i];
        for (const QPoint& pt : {m.center(), m.topLeft() + QPoint(2, 2), m.topRight() + QPoint(-2, 2),
                                 m.bottomLeft() + QPoint(2, -2), m.bottomRight() + QPoint(-2, -2)})
            EXPECT_EQ(qAlpha(normal.pixel(pt)), 255) << "Mark" << i + 1 << " at " << pt.x() << "," << pt.y();
        // Cut from the lit picture, the area must look different from the plain one.
        long difference = 0;
        for (int y = m.top(); y <= m.bottom(); ++y)
            for (int x = m.left(); x <= m.right(); ++x)
                difference += std::abs(qGreen(lit.pixel(x, y)) - qGreen(normal.pixel(x, y)));
        EXPECT_GT(difference / (m.width() * m.height()), 10) << "Mark" << i + 1;
    }
    // Outside the mouse the picture is clear, so the window shows through.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 399), QPoint(399, 399)})
        EXPECT_EQ(qAlpha(normal.pixel(corner)), 0);
}

TEST_F(SkinPicturesTest, MouseLightsShineOnlyThroughTheShell) {
    const QImage mask = Load("skins/ms_mk.skn");
    const QImage normal = Load("skins/mouse/mouse_nr.png");
    ASSERT_EQ(mask.size(), normal.size());  // the program refuses a mask of another size
    int lit = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (qAlpha(mask.pixel(x, y)) == 0) continue;
            ++lit;
            EXPECT_EQ(qAlpha(normal.pixel(x, y)), 255) << x << "," << y;
        }
    EXPECT_GT(lit, 1000);
}

TEST_F(SkinPicturesTest, PadMaskIsTheLightBorder) {
    const QImage mask = Load("skins/pd_mk.skn");
    const QImage pad = Load("skins/pad_nr.png");
    ASSERT_EQ(mask.size(), kPadPictureSize);
    ASSERT_EQ(pad.size(), kPadPictureSize);
    const std::vector<QRect> bands = m_catalogue.PadBands();
    for (const QRect& band : bands) EXPECT_EQ(qAlpha(mask.pixel(band.center())), 255);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            if (qAlpha(mask.pixel(x, y)) == 0) continue;
            bool inBand = false;
            for (const QRect& band : bands) inBand = inBand || band.contains(x, y);
            EXPECT_TRUE(inBand) << x << "," << y;
        }
    EXPECT_EQ(qAlpha(mask.pixel(280, 150)), 0);
    EXPECT_EQ(qAlpha(pad.pixel(280, 150)), 255);
}

TEST_F(SkinPicturesTest, NoticeCornersAreCutAndItsBodyKept) {
    // The program renders the notice on 0x222020 and cuts exactly the pixels of that colour.
    const QImage notice = Load("skins/notify.png");
    const QColor key(0x22, 0x20, 0x20);
    auto composite = [&](QRgb px) {
        const double a = qAlpha(px) / 255.0;
        return QColor(int(qRed(px) * a + key.red() * (1 - a) + 0.5), int(qGreen(px) * a + key.green() * (1 - a) + 0.5),
                      int(qBlue(px) * a + key.blue() * (1 - a) + 0.5));
    };
    for (const QPoint& corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
        EXPECT_EQ(composite(notice.pixel(corner)), key);
    for (int y = 0; y < notice.height(); ++y)
        for (int x = 0; x < notice.width(); ++x)
            if (qAlpha(notice.pixel(x, y)) == 255) {
                EXPECT_NE(composite(notice.pixel(x, y)), key) << x << "," << y;
            }
}

TEST_F(SkinPicturesTest, ProgressFillMatchesItsBackgroundOutsideTheGroove) {
    // The program draws the fill image's columns from the left over the background, so the
    // two must agree everywhere but in the groove (45,101)-(486,123).
    const QImage back = Load("skins/progress_nr.png");
    const QImage fill = Load("skins/progress_ov.png");
    ASSERT_EQ(back.size(), fill.size());
    const QRect groove(QPoint(45, 101), QPoint(485, 122));
    int differing = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            if (groove.contains(x, y)) continue;
            if (back.pixel(x, y) != fill.pixel(x, y)) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(back.pixel(groove.center()), fill.pixel(groove.center()));
}

TEST_F(SkinPicturesTest, StateImagesOfOneControlDiffer) {
    // Group the state images by stem: check_nr, check_ov and check_dn are one control.
    std::map<std::string, std::vector<std::string>> groups;
    for (const SkinImage& image : SkinManifest(m_catalogue)) {
        const std::string& p = image.path;
        const size_t dot = p.rfind('.');
        if (dot < 3) continue;
        const std::string suffix = p.substr(dot - 3, 3);
        if (suffix == "_nr" || suffix == "_ov" || suffix == "_dn") groups[p.substr(0, dot - 3)].push_back(p);
    }
    EXPECT_GE(groups.size(), 25u);
    for (const auto& [stem, paths] : groups) {
        if (paths.size() < 2) continue;  // a control with one state image (the pad picture)
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_NE(Load(paths[i]), Load(paths[j])) << paths[i] << " looks like " << paths[j];
    }
}

}  // namespace
}  // namespace pexon::skinpack
