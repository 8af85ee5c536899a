// The pad picture: its light border cut into the chain of cells (a table worked out by hand),
// and the real picture with the build's skin pack and catalogue tinted cell by cell.
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "ui/controls/Skin.h"
#include "ui/pages/pad/PadMarkDlg.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace pexon::test {
namespace {

struct ChainCase {
    const char* what;
    Point corner1, corner2;
    int nWidth;
    std::array<int, 4> perBand;
    std::vector<std::pair<std::size_t, Rect>> cells;  // some cells by their place in the chain
    bool bCut = false;
};

void PrintTo(const ChainCase& c, std::ostream* pOut) { *pOut << c.what; }

class PadChainTable : public testing::TestWithParam<ChainCase> {};

TEST_P(PadChainTable, CellsRunCounterClockwiseFromTheTopRight) {
    const ChainCase& c = GetParam();
    const PadChain chain = MakePadChain(MakePadBands(c.corner1, c.corner2, c.nWidth));
    EXPECT_EQ(chain.perBand, c.perBand);
    EXPECT_EQ(chain.cells.size(), std::size_t(c.perBand[0] + c.perBand[1] + c.perBand[2] + c.perBand[3]));
    EXPECT_EQ(chain.bCut, c.bCut);
    for (const auto& [n, rc] : c.cells) {
        ASSERT_LT(n, chain.cells.size());
        EXPECT_EQ(chain.cells[n], rc) << "cell " << n;
    }
}

// Bands for corners (x1, y1), (x2, y2) and width w: top (x1 − w/2, y1 − w, x2 + w/2, y1), left
// (x1 − w, y1, x1, y2), bottom (x1 − w/2, y2, x2 + w/2, y2 + w), right (x2, y1, x2 + w, y2).
INSTANTIATE_TEST_SUITE_P(
    Layouts, PadChainTable,
    testing::Values(
        // Top 15..492 (477 = 159 × 3), left and right 47..372 (325 = 108 × 3 + 1).
        ChainCase{"the default corners",
                  {23, 47},
                  {484, 372},
                  16,
                  {159, 109, 159, 109},
                  {{0, {489, 31, 492, 47}},
                   {158, {15, 31, 18, 47}},
                   {159, {7, 47, 23, 50}},
                   {267, {7, 371, 23, 372}},
                   {268, {15, 372, 18, 388}},
                   {427, {484, 369, 500, 372}},
                   {535, {484, 47, 500, 48}}}},
        ChainCase{"a band that is no multiple of 3 ends in a shorter cell",
                  {10, 20},
                  {20, 30},
                  4,
                  // top 8..22 (14), left 20..30 (10), bottom 14, right 10
                  {5, 4, 5, 4},
                  {{0, {19, 16, 22, 20}}, {3, {10, 16, 13, 20}}, {4, {8, 16, 10, 20}}, {8, {6, 29, 10, 30}},
                   {13, {20, 30, 22, 34}}, {17, {20, 20, 24, 21}}}},
        ChainCase{"corners the other way round give the same border",
                  {484, 372},
                  {23, 47},
                  16,
                  {159, 109, 159, 109},
                  {{0, {489, 31, 492, 47}}, {535, {484, 47, 500, 48}}}},
        ChainCase{"one point: the sides have no length and no cells",
                  {50, 50},
                  {50, 50},
                  8,
                  {3, 0, 3, 0},
                  {{0, {51, 42, 54, 50}}, {2, {46, 42, 48, 50}}, {3, {46, 50, 49, 58}}}},
        ChainCase{"more cells than the chain takes are cut",
                  {0, 0},
                  {1000, 1000},
                  4,
                  // 335 on top (1004 pixels), 334 down the left side (1000), then 151 of the bottom's
                  {335, 334, 151, 0},
                  {{819, {448, 1000, 451, 1004}}},
                  true}));

class PadPictureTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        m_previousBox = SetPlainBoxHandler([this](std::u16string_view, std::u16string_view text) {
            boxes.emplace_back(text);
        });
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        ASSERT_EQ(DataInit(), 1);
        m_pLook = std::make_unique<CProductLook>();
    }
    void TearDown() override {
        m_pLook.reset();
        SetPlainBoxHandler(m_previousBox);
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
    }

    std::vector<std::u16string> boxes;

private:
    GlobalVars m_saved;
    PlainBoxHandler m_previousBox;
    std::unique_ptr<CProductLook> m_pLook;
};

TEST_F(PadPictureTest, TheBorderLightsCellByCellThroughTheMask) {
    CRecordingWnd stage;
    stage.resize(1000, 650);
    const QImage main = CSkin::Instance().Image(u"main_nr.png");
    const QImage pad = CSkin::Instance().Image(u"pad_nr.png");
    ASSERT_FALSE(pad.isNull());
    const QPoint at(gVar.pad.ptPadDlg.x, gVar.pad.ptPadDlg.y);
    auto* pPad = new CPadMarkDlg(&stage);
    EXPECT_EQ(pPad->Create(at, CSkin::CutBackground(main, QRect(at, pad.size()))), 1);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    EXPECT_EQ(pPad->geometry(), QRect(at, pad.size()));
    EXPECT_TRUE(pPad->HasMask());
    EXPECT_TRUE(boxes.empty());

    // The reference pad: corners (24, 24) and (536, 276), bands 12 wide.
    const PadChain& chain = pPad->Chain();
    EXPECT_EQ(chain.perBand, (std::array<int, 4>{175, 84, 175, 84}));
    EXPECT_EQ(pPad->CellAt(541, 13), 0);
    EXPECT_EQ(pPad->CellAt(18, 23), 174);
    EXPECT_EQ(pPad->CellAt(100, 100), -1);

    // Half the border red, half blue.
    std::vector<ColorRef> colours(chain.cells.size(), MakeRgb(0, 0, 255));
    std::fill(colours.begin(), colours.begin() + std::ptrdiff_t(colours.size() / 2), MakeRgb(255, 0, 0));
    pPad->SetCellColours(colours);
    const QImage normal = pPad->NormalPicture().convertToFormat(QImage::Format_RGB32);
    const QImage lit = pPad->Picture().convertToFormat(QImage::Format_RGB32);
    const QPoint inFirst(540, 18);  // inside cell 0, on the lit border
    EXPECT_GT(qRed(lit.pixel(inFirst)), qRed(normal.pixel(inFirst)) + 60) << "the first cell shows red";
    const QPoint inLast(539, 30);   // the right band's top end: the last cells, blue
    EXPECT_GT(qBlue(lit.pixel(inLast)), qBlue(normal.pixel(inLast)) + 60);
    EXPECT_EQ(lit.pixel(280, 150), normal.pixel(280, 150)) << "inside the border nothing changes";
    KeepScreenshot(ShotOf(*pPad), "pad-picture-lit");

    pPad->SetCellColours({});
    EXPECT_EQ(pPad->Picture().convertToFormat(QImage::Format_RGB32), normal);
}

TEST_F(PadPictureTest, AChainTooLongIsSaidAndCut) {
    gVar.pad.ptEft1 = {0, 0};
    gVar.pad.ptEft2 = {2000, 2000};
    gVar.pad.EftGridW = 4;
    CPadMarkDlg pad(nullptr);
    EXPECT_EQ(pad.Chain().cells.size(), kMaxPadCells);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"m_nGridNum over");
}

}  // namespace
}  // namespace pexon::test
