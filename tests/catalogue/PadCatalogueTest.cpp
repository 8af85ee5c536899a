// The mouse pad: section PAD.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/GlobalVars.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

using test::Messages;

class PadCatalogueTest : public test::CatalogueTest {
protected:
    // PadFw=40 in OPT is what lets the PAD section be read at all; compare NotReadWithoutAPad.
    Messages RunPad(std::string_view pad) { return Run(Cfg("PadFw=40\n", "[PAD]\n" + std::string(pad))); }
};

TEST_F(PadCatalogueTest, Defaults) {
    EXPECT_TRUE(RunPad("").empty());
    // These defaults appear only because PadFw is set, so the section is read even though it is
    // empty.
    const PadVars& p = gVar.pad;
    EXPECT_EQ(p.VID, 0);
    EXPECT_EQ(p.PSD[0], 0);
    EXPECT_EQ(p.PSD[1], 0) << "no identity bytes without PSD";
    EXPECT_EQ(p.ptPadDlg, (Point{360, 100}));
    EXPECT_EQ(p.LedParam[0], 0u);
    EXPECT_EQ(p.ptEft1, (Point{23, 47}));
    EXPECT_EQ(p.ptEft2, (Point{484, 372}));
    EXPECT_EQ(p.EftGridW, 16);
}

TEST_F(PadCatalogueTest, ReadsEveryValue) {
    EXPECT_TRUE(RunPad("VID=0x258a\nPID=0x2001\nShowEffect=1\nPSD=a5,5a\nptPadDlg=1,2\nLedParam=3,1,ff,5,0,10\n"
                       "ptEft1=3,4\nptEft2=5,6\nEftGridW=20\n")
                    .empty());
    const PadVars& p = gVar.pad;
    EXPECT_EQ(p.VID, 0x258A);
    EXPECT_EQ(p.PID, 0x2001);
    EXPECT_EQ(p.ShowEffect, 1);
    EXPECT_EQ(p.PSD[0], 0xA5);
    EXPECT_EQ(p.PSD[1], 0x5A);
    EXPECT_EQ(p.ptPadDlg, (Point{1, 2}));
    // LedParam is read as hexadecimal (ff is 255, 10 is 16). The seventh entry, past the six
    // given, stays 0.
    EXPECT_EQ((std::vector<uint32_t>(p.LedParam, p.LedParam + 7)), (std::vector<uint32_t>{3, 1, 0xFF, 5, 0, 0x10, 0}));
    EXPECT_EQ(p.ptEft1, (Point{3, 4}));
    EXPECT_EQ(p.ptEft2, (Point{5, 6}));
    EXPECT_EQ(p.EftGridW, 20);
}

TEST_F(PadCatalogueTest, BadValues) {
    // A malformed identity is silent and keeps the bytes before the fault.
    EXPECT_EQ(RunPad("PSD=a5,zz\nptEft2=7\nptPadDlg=1,2,3\n"), (Messages{"Error: Wrong POINT num", "Error: Wrong POINT num"}));
    EXPECT_EQ(gVar.pad.PSD[0], 0xA5);
    EXPECT_EQ(gVar.pad.PSD[1], 0);
    EXPECT_EQ(gVar.pad.ptPadDlg, (Point{360, 100}));
    EXPECT_EQ(gVar.pad.ptEft2, (Point{484, 372}));
}

// Without PadFw the PAD section is skipped entirely, so not even a read's defaults are applied:
// ptEft1 stays a zero Point instead of 23,47.
TEST_F(PadCatalogueTest, NotReadWithoutAPad) {
    Run(Cfg("", "[PAD]\nVID=0x258a\nptEft1=3,4\n"));
    EXPECT_EQ(gVar.pad.VID, 0);
    EXPECT_EQ(gVar.pad.ptEft1, Point{});
}

}  // namespace
}  // namespace pexon
