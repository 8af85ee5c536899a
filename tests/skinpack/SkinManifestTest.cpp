/*
 * Checks SkinManifest, the list of images the skin pack writes, against the reference catalogue
 * read from Cfg.ini and Led.ini. Every file the program's windows open must be listed exactly
 * once, and paths stay under skins/ apart from the icon files. Each entry has a size and a role,
 * and the mark file and a font are never listed. Sizes taken from the catalogue follow a smaller
 * fixture catalogue.
 */
#include "SkinManifest.h"

#include <gtest/gtest.h>

#include <set>

#include "SkinTestSupport.h"

namespace pexon::skinpack {
namespace {

using test::Fixture;
using test::ReferenceData;

// Reads the reference catalogue. A failed read is reported as a test failure with the reader's
// error text, and an empty SkinCatalogue is returned so the calling test still runs.
SkinCatalogue Reference() {
    std::string error;
    auto c = ReadSkinCatalogue(ReferenceData("Cfg.ini"), ReferenceData("Led.ini"), error);
    EXPECT_TRUE(c) << error;
    return c.value_or(SkinCatalogue{});
}

// Every file the program opens from its skin folder and program folder, written out from
// the windows that load them, independently of the manifest.
TEST(SkinManifestTest, HoldsEveryImageTheProgramOpens) {
    const std::vector<std::string> opened = {
        // main window
        "skins/main_nr.png", "skins/ms.png", "skins/kb.png", "skins/pad.png", "skins/min_nr.png",
        "skins/min_ov.png", "skins/exit_nr.png", "skins/exit_ov.png", "skins/setting.png",
        "skins/button3_nr.png", "skins/button3_ov.png", "skins/btn_nr.png", "skins/btn_ov.png",
        "skins/combo_nr.png", "skins/combo_ov.png", "skins/add_nr.png", "skins/add_ov.png",
        "skins/del_nr.png", "skins/del_ov.png", "skins/dot_nr.png", "skins/dot_ov.png",
        "skins/vexaLogo.png", "skins/community.png", "skins/header_nr.png", "skins/header_ov.png",
        "skins/pad_nr.png", "skins/pd_mk.skn", "skins/keyimg.png", "appico.ico",
        "skins/progress_nr.png", "skins/progress_ov.png",
        // mouse pages
        "skins/mouse/mouse_nr.png", "skins/mouse/mouse_dn.png", "skins/ms_mk.skn", "skins/button2_nr.png",
        "skins/button2_ov.png", "skins/radio_nr.png", "skins/radio_ov.png", "skins/radio_dn.png",
        "skins/mouse/slider.png", "skins/mouse/dpi-bar.png", "skins/mouse/dpigrid_nr.png",
        "skins/mouse/dpigrid_dn.png", "skins/check_nr.png", "skins/check_ov.png", "skins/check_dn.png",
        "skins/slider2.png", "skins/bar.png", "skins/up_nr.png", "skins/up_dn.png", "skins/down_nr.png",
        "skins/down_dn.png", "skins/cow_nr.png", "skins/cow_dn.png", "skins/acow_nr.png", "skins/acow_dn.png",
        // keyboard page
        "skins/combo2_nr.png", "skins/combo2_ov.png", "skins/lbtn_nr.png", "skins/lbtn_ov.png",
        "skins/rbtn_nr.png", "skins/rbtn_ov.png",
        // dialogs
        "skins/msg_nr.png", "skins/msgico.png", "skins/notify.png", "skins/pickfundlg.png",
        "skins/button_nr.png", "skins/firekeylogo.png", "skins/macro_nr.png", "skins/recbtn_nr.png",
        "skins/recbtn_dn.png", "skins/UP_N.png", "skins/DN_N.png", "skins/TM_N.png", "skins/open.png",
        "skins/close.png",
        // skinned menus
        "skins/menu_nr.bmp", "skins/menu_ov.bmp", "skins/menusub_nr.bmp", "skins/menusub_ov.bmp",
    };
    // A set rather than a vector, so count() answers presence; duplicates are checked in the next
    // test, since the set would hide them here.
    std::set<std::string> paths;
    for (const SkinImage& image : SkinManifest(Reference())) paths.insert(image.path);
    for (const std::string& name : opened) EXPECT_EQ(paths.count(name), 1u) << name;
    // The 21 numbered mouse pictures, number1.png to number21.png, are checked by a loop instead
    // of being written out in the list.
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(paths.count("skins/mouse/number" + std::to_string(n) + ".png"), 1u) << n;
}

TEST(SkinManifestTest, PathsAreUniqueAndStayOutOfTheMarkFile) {
    std::set<std::string> seen;
    for (const SkinImage& image : SkinManifest(Reference())) {
        // insert() returns false in .second when the path was already seen, so a path listed twice
        // fails here.
        EXPECT_TRUE(seen.insert(image.path).second) << image.path << " twice";
        // Beside the skins only the program's icon, and its copy for the desktop entry.
        EXPECT_TRUE(image.path.rfind("skins/", 0) == 0 || image.path == "appico.ico" || image.path == "pexon.png")
            << image.path;
        EXPECT_FALSE(image.size.isEmpty()) << image.path;
        EXPECT_FALSE(image.role.empty()) << image.path;
    }
    // The identity mark belongs to its own generator; the pack must never overwrite it.
    EXPECT_EQ(seen.count("skins/mak.skn"), 0u);
    EXPECT_EQ(seen.count("appfont.ttf"), 0u);  // no font is shipped: the program falls back
}

TEST(SkinManifestTest, CatalogueSizedPicturesFollowTheCatalogue) {
    std::string error;
    // The fixture catalogue is smaller than the reference one, so the keyboard picture comes out
    // 100x40 and the DPI bar 30x242, showing these sizes are derived from the catalogue rather
    // than fixed.
    const auto small = ReadSkinCatalogue(Fixture("Cfg.ini"), Fixture("Led.ini"), error);
    ASSERT_TRUE(small) << error;
    for (const SkinImage& image : SkinManifest(*small)) {
        if (image.path == "skins/keyimg.png") {
            EXPECT_EQ(image.size, QSize(100, 40));
        }
        if (image.path == "skins/mouse/dpi-bar.png") {
            EXPECT_EQ(image.size, QSize(30, 242));
        }
    }
}

}  // namespace
}  // namespace pexon::skinpack
