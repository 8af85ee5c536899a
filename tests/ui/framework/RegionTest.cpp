// A window's shape cut from its skin image by a key colour.
#include "ui/framework/WindowRegion.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QImage>

namespace pexon {
namespace {

constexpr ColorRef kNoticeKey = MakeRgb(0x22, 0x20, 0x20);

struct RegionCase {
    const char* szName;
    QColor pixel;      // the pixel at (1, 0) of a 3 x 2 image of opaque white
    ColorRef key;
    int nTolerance;
    bool bKept;
};

// Test output names the row.
void PrintTo(const RegionCase& row, std::ostream* pOut) { *pOut << row.szName; }

class RegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionTest, OnePixel) {
    const RegionCase& c = GetParam();
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setPixelColor(1, 0, c.pixel);

    const QRegion region = RegionFromImage(image, c.key, c.nTolerance);

    EXPECT_EQ(region.contains(QPoint(1, 0)), c.bKept);
    // The white pixels around stay.
    EXPECT_TRUE(region.contains(QPoint(0, 0)));
    EXPECT_TRUE(region.contains(QPoint(2, 0)));
    EXPECT_TRUE(region.contains(QPoint(1, 1)));
    EXPECT_FALSE(region.contains(QPoint(3, 0)));
    EXPECT_FALSE(region.contains(QPoint(0, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Region, RegionTest,
    testing::Values(
        RegionCase{"ExactKeyLeftOut", QColor(0x22, 0x20, 0x20), kNoticeKey, 0, false},
        RegionCase{"OneOffKeptWithoutTolerance", QColor(0x23, 0x20, 0x20), kNoticeKey, 0, true},
        RegionCase{"TenBelowLeftOut", QColor(90, 190, 0), MakeRgb(100, 200, 10), 10, false},
        RegionCase{"TenAboveLeftOut", QColor(110, 210, 20), MakeRgb(100, 200, 10), 10, false},
        RegionCase{"ElevenAwayInOneColourKept", QColor(100, 211, 10), MakeRgb(100, 200, 10), 10, true},
        RegionCase{"DarkKeyTenEachWay", QColor(0, 15, 5), MakeRgb(5, 5, 5), 10, false},
        // A transparent pixel shows the key colour it is laid on, so it leaves the shape.
        RegionCase{"TransparentLeftOut", QColor(0, 0, 0, 0), kNoticeKey, 0, false},
        RegionCase{"HalfTransparentBlendKept", QColor(255, 0, 0, 128), kNoticeKey, 0, true}),
    [](const testing::TestParamInfo<RegionCase>& row) { return row.param.szName; });

TEST(Region, RunsRowByRowMakeTheShape) {
    // A ring: a 4 x 4 square of skin with a 2 x 2 hole of key colour.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 10, 10));
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) image.setPixelColor(x, y, QColor(0x22, 0x20, 0x20));
    const QRegion region = RegionFromImage(image, kNoticeKey, 0);
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 4, 4));
    int nKept = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) nKept += region.contains(QPoint(x, y)) ? 1 : 0;
    EXPECT_EQ(nKept, 12);
    EXPECT_FALSE(region.contains(QPoint(1, 1)));
    EXPECT_FALSE(region.contains(QPoint(2, 2)));

    EXPECT_TRUE(RegionFromImage(QImage(), kNoticeKey, 0).isEmpty());
}

}  // namespace
}  // namespace pexon
