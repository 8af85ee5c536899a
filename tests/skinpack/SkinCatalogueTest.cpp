/*
 * Tests ReadSkinCatalogue, which reads a Cfg.ini and a Led.ini into what the skin pictures are
 * drawn from: the palette, the sensor marks, the DPI levels, the keyboard keys, the pad's light
 * bands and the macro options column. The small fixture is checked value by value, and the
 * reference data by its counts and sizes. Bad catalogues are made by copying both fixture files
 * into a temporary folder and replacing one line in one of them. Each bad catalogue must be
 * refused with an error that contains the case's text. A missing file is refused with its path.
 */
#include "SkinCatalogue.h"

#include <gtest/gtest.h>

#include <ostream>

#include "SkinTestSupport.h"

namespace pexon::skinpack {
namespace {

using test::Fixture;
using test::ReadText;
using test::ReferenceData;
using test::ReplaceLine;
using test::TempFolder;
using test::WriteText;

TEST(SkinCatalogueTest, SmallCatalogueGivesWhatThePicturesAreDrawnFrom) {
    std::string error;
    const auto c = ReadSkinCatalogue(Fixture("Cfg.ini"), Fixture("Led.ini"), error);
    ASSERT_TRUE(c) << error;

    EXPECT_EQ(c->palette.window, QColor(10, 20, 30));
    EXPECT_EQ(c->palette.accent, QColor(200, 100, 0));
    EXPECT_EQ(c->palette.text, QColor(210, 214, 220));  // absent: the pack's own colour

    // MS Sensor 0x3360 is SENSOR_2, not the first section; its marks are x,y,width,height.
    ASSERT_EQ(c->marks.size(), 3u);
    // Marks are given as x,y,width,height, so QRect takes them unchanged.
    EXPECT_EQ(c->marks[0], QRect(122, 38, 56, 118));
    EXPECT_EQ(c->marks[2], QRect(190, 58, 20, 44));
    EXPECT_EQ(c->dpiLevels, 5);
    // Five levels of 42 with four gaps of 8 between them: 210 + 32 = 242.
    EXPECT_EQ(c->DpiColumnHeight(), 5 * 42 + 4 * 8);

    // KBKEY's three keys (left,top,right,bottom) and the space bar only Led.ini knows.
    EXPECT_EQ(c->keyboardSize, QSize(100, 40));
    ASSERT_EQ(c->keys.size(), 4u);
    // QRect takes width and height, so this is the key from left 2, top 2 to right 30, bottom 20.
    EXPECT_EQ(c->keys[0].rect, QRect(2, 2, 28, 18));
    EXPECT_EQ(c->keys[0].code, 0x1Bu);
    EXPECT_EQ(c->keys[2].rect, QRect(62, 2, 36, 36));
    EXPECT_EQ(c->keys[2].matrix, 81);
    // The fourth key, the space bar with code 0x20, comes from Led.ini alone.
    EXPECT_EQ(c->keys[3].rect, QRect(2, 22, 58, 16));
    EXPECT_EQ(c->keys[3].code, 0x20u);

    // ptEft1 30,30, ptEft2 530,270, EftGridW 10: top 25,20..535,30; left 20,30..30,270;
    // bottom 25,270..535,280; right 530,30..540,270.
    const std::vector<QRect> bands = c->PadBands();
    ASSERT_EQ(bands.size(), 4u);
    // The width 510 is 535 - 25, the top band's span between its corners.
    EXPECT_EQ(bands[0], QRect(25, 20, 510, 10));
    EXPECT_EQ(bands[1], QRect(20, 30, 10, 240));
    EXPECT_EQ(bands[2], QRect(25, 270, 510, 10));
    EXPECT_EQ(bands[3], QRect(530, 30, 10, 240));

    EXPECT_EQ(c->macroOptionsX, 400 + 50);  // rcKeyList's right edge + 50
}

TEST(SkinCatalogueTest, ReferenceCatalogueFitsThePictures) {
    std::string error;
    const auto c = ReadSkinCatalogue(ReferenceData("Cfg.ini"), ReferenceData("Led.ini"), error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->marks.size(), 10u);
    EXPECT_EQ(c->keyboardSize, QSize(650, 202));
    EXPECT_EQ(c->keys.size(), 104u);  // Led.ini lays its keys where KBKEY does
    // Six levels of 42 with five gaps of 6: 252 + 30 = 282; the gap differs from the small
    // fixture's.
    EXPECT_EQ(c->DpiColumnHeight(), 6 * 42 + 5 * 6);
    EXPECT_EQ(c->macroOptionsX, 490);
}

TEST(SkinCatalogueTest, OutlineKeyTakesItsPolygon) {
    TempFolder folder("unrect");
    // The UnRectKey line goes in just after rcKB. Its first number, 81, is the matrix of keys[2],
    // which takes the points that follow.
    const std::string cfg = ReplaceLine(ReadText(Fixture("Cfg.ini")), "rcKB=",
                                        "rcKB=0,0,100,40\nUnRectKey=81,62,2,98,2,98,38,70,38,62,2,0,0");
    WriteText(folder / "Cfg.ini", cfg);
    std::string error;
    const auto c = ReadSkinCatalogue(folder / "Cfg.ini", Fixture("Led.ini"), error);
    ASSERT_TRUE(c) << error;
    // Five points, the last one closing the outline at 62,2; the trailing 0,0 of the line does not
    // become a point.
    EXPECT_EQ(c->keys[2].outline,
              (std::vector<QPoint>{{62, 2}, {98, 2}, {98, 38}, {70, 38}, {62, 2}}));
    // A key without an UnRectKey line keeps an empty outline.
    EXPECT_TRUE(c->keys[0].outline.empty());
}

struct BadCatalogue {
    const char* name;
    const char* file;    // "Cfg.ini" or "Led.ini"
    const char* prefix;  // the line to replace
    const char* line;    // its replacement ("" removes it)
    const char* expected;  // part of the error
};

// The test list shows a case by its name, not its bytes.
void PrintTo(const BadCatalogue& bad, std::ostream* pOut) { *pOut << bad.name; }

class SkinCatalogueErrorTest : public testing::TestWithParam<BadCatalogue> {};

TEST_P(SkinCatalogueErrorTest, NamesTheFileSectionAndKey) {
    const BadCatalogue& bad = GetParam();
    TempFolder folder("bad");
    // Both files are copied even when only one is bad, since the catalogue is read as the pair
    // from the folder.
    for (const char* name : {"Cfg.ini", "Led.ini"}) {
        std::string text = ReadText(Fixture(name));
        if (std::string(name) == bad.file) text = ReplaceLine(text, bad.prefix, bad.line);
        WriteText(folder / name, text);
    }
    std::string error;
    EXPECT_FALSE(ReadSkinCatalogue(folder / "Cfg.ini", folder / "Led.ini", error).has_value());
    // Only part of the error is matched, so a case's text may name the file, the section or just
    // the rule.
    EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
}

// Each case's name also names its generated test.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinCatalogueErrorTest,
    testing::Values(
        BadCatalogue{"MarkWithThreeNumbers", "Cfg.ini", "mark3=", "Mark3=190,58,20",
                     "Cfg.ini [SENSOR_2] Mark3: expected x,y,width,height"},
        BadCatalogue{"MarkOffThePicture", "Cfg.ini", "Mark2=", "Mark2=380,380,30,30",
                     "[SENSOR_2] Mark2: the area must lie on the 400 x 400 mouse picture"},
        BadCatalogue{"NoSectionForTheSensor", "Cfg.ini", "Sensor=0x3360", "Sensor=0x9800",
                     "[MS] Sensor: no SENSOR_1..SENSOR_9 section describes sensor 0x9800"},
        BadCatalogue{"ColourOutOfRange", "Cfg.ini", "ClrPopWndBkg=", "ClrPopWndBkg=10,300,30",
                     "[OPT] ClrPopWndBkg: colour parts must be 0..255"},
        BadCatalogue{"KeyboardRectangleOfThreeNumbers", "Cfg.ini", "rcKB=", "rcKB=0,0,100",
                     "[KB] rcKB: expected x,y,width,height"},
        BadCatalogue{"KeyOffTheKeyboardPicture", "Cfg.ini", "K3=", "K3=62,2,101,38,2,0D,0,81",
                     "[KBKEY] K3: the key must be a non-empty rectangle on the 100 x 40 keyboard picture"},
        BadCatalogue{"KeyWithoutItsFunction", "Cfg.ini", "K2=", "K2=32,2,60,20",
                     "[KBKEY] K2: expected left,top,right,bottom"},
        BadCatalogue{"LedKeyNotANumber", "Led.ini", "K4=", "K4=2,22,sixty,38,2,20,0,35",
                     "Led.ini [KEY] K4: expected left,top,right,bottom"},
        BadCatalogue{"LedLayoutWithoutKeys", "Led.ini", "[KEY]", "[LED]",
                     "Led.ini [KEY] K1: the LED layout has no [KEY] section"},
        BadCatalogue{"PadBorderOffThePicture", "Cfg.ini", "ptEft2=", "ptEft2=555,270",
                     "the light border must lie on the 560 x 300 pad picture"},
        BadCatalogue{"PadBorderInsideOut", "Cfg.ini", "ptEft2=", "ptEft2=20,270",
                     "[PAD] ptEft2: must lie right of and below ptEft1"},
        BadCatalogue{"DpiLevelsBeyondTen", "Cfg.ini", "DM=5", "DM=11", "[SENSOR_2] DM: must lie in 1..10"},
        BadCatalogue{"OptionsColumnOutsideTheMacroWindow", "Cfg.ini", "rcKeyList=", "rcKeyList=220,46,600,356",
                     "[OPT] rcKeyList: the macro editor's options column would not fit"}),
    [](const testing::TestParamInfo<BadCatalogue>& param) { return std::string(param.param.name); });

// Each missing file is named by the role it was read for, the catalogue or the LED layout,
// followed by its path.
TEST(SkinCatalogueTest, MissingFilesAreNamed) {
    std::string error;
    EXPECT_FALSE(ReadSkinCatalogue("/nonexistent/Cfg.ini", Fixture("Led.ini"), error));
    EXPECT_EQ(error, "cannot read the catalogue /nonexistent/Cfg.ini");
    EXPECT_FALSE(ReadSkinCatalogue(Fixture("Cfg.ini"), "/nonexistent/Led.ini", error));
    EXPECT_EQ(error, "cannot read the LED layout /nonexistent/Led.ini");
}

}  // namespace
}  // namespace pexon::skinpack
