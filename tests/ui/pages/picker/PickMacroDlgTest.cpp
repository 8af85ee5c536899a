// The macro chooser, and the macro folder as both windows show it, driven by real mouse
// events on the offscreen platform with the build's skin pack.
#include "tests/ui/pages/picker/PickerFixture.h"

#include "app/TextTable.h"
#include "ui/pages/picker/KeyFunPickDlg.h"
#include "ui/pages/picker/PickMacroDlg.h"

namespace pexon::test {
namespace {

class PickMacroDlgTest : public PickerFixture {
protected:
    CPngBtn* Button(CVxDialog& dlg, int nId) { return static_cast<CPngBtn*>(dlg.GetDlgItem(nId)); }

    // The labels the chooser's tree shows once it opens.
    std::vector<std::string> ChooserLabels() {
        CPickMacroDlg dlg(m_host);
        std::vector<std::string> labels;
        RunWith(dlg, [&] {
            labels = Labels(*dlg.MacroTree());
            Click(Button(dlg, IDC_PICKMACRO_EXIT));
        });
        return labels;
    }
    // The labels the picker's tree shows in the macro category.
    std::vector<std::string> PickerLabels() {
        CKeyFunPickDlg dlg(m_host, 0, KeyEntry{});
        std::vector<std::string> labels;
        RunWith(dlg, [&] {
            Click(dlg.CategoryButton(kCategoryMacro));
            labels = Labels(*dlg.MacroTree());
            Click(dlg.GetDlgItem(IDC_KEYFUN_EXIT));
        });
        return labels;
    }
};

// A macro clicked in the tree is the answer of OK, low 24 bits of its id.
TEST_F(PickMacroDlgTest, ChosenMacroIsTheResult) {
    WriteMacro("Alpha.mck", u"Alpha", 0x111111);
    WriteMacro("Beta.mck", u"Beta", 0x7F222222);
    LoadLibrary();
    CPickMacroDlg dlg(m_host);
    const auto result = RunWith(dlg, [&] {
        ClickItem(*dlg.MacroTree(), u"Beta");
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetMacroId(), 0x222222u);
    EXPECT_TRUE(m_boxes.empty());
}

// A double click on a macro chooses it at once.
TEST_F(PickMacroDlgTest, DoubleClickChooses) {
    WriteMacro("Alpha.mck", u"Alpha", 0x111111);
    LoadLibrary();
    CPickMacroDlg dlg(m_host);
    const auto result = RunWith(dlg, [&] {
        CTreeCtrlEx& tree = *dlg.MacroTree();
        const QPoint row = tree.GetItemRect(FindItem(tree, kNoTreeItem, u"Alpha")).center();
        QTest::mouseClick(&tree, Qt::LeftButton, {}, row);
        QTest::mouseDClick(&tree, Qt::LeftButton, {}, row);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetMacroId(), 0x111111u);
}

// OK without a macro selected (nothing, or a folder) shows the plain "Tips" box and keeps the
// chooser open; the exit button then returns nothing.
TEST_F(PickMacroDlgTest, OkWithoutMacroShowsTips) {
    WriteMacro("Group/Inner.mck", u"Inner", 0x333333);
    LoadLibrary();
    CPickMacroDlg dlg(m_host);
    const auto result = RunWith(dlg, [&] {
        Click(Button(dlg, IDOK));
        EXPECT_TRUE(dlg.IsModalRunning());
        ClickItem(*dlg.MacroTree(), u"Group");
        Click(Button(dlg, IDOK));
        EXPECT_TRUE(dlg.IsModalRunning());
        Click(Button(dlg, IDC_PICKMACRO_EXIT));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.GetMacroId(), 0u);
    const std::u16string tips = u"Tips: " + Text("tc_macro_msg1");
    EXPECT_EQ(m_boxes, (std::vector<std::u16string>{tips, tips}));
}

// Both windows read the folder on disk: folders with their icons, macros by file name, and
// nothing that is no macro record. Without MacroDir the sub-folders show empty.
TEST_F(PickMacroDlgTest, FolderOnDisk) {
    WriteMacro("Zeta.mck", u"Zeta", 0x100001);
    WriteMacro("alpha.v2.mck", u"alpha", 0x100002);
    WriteMacro("Raid/Burst.mck", u"Burst", 0x100003);
    WriteMacro("Raid/Deep/Inner.mck", u"Inner", 0x100004);
    WriteText(MacroFolder() / "notes.txt", "not a macro");
    WriteText(MacroFolder() / ".hidden" / "x.mck", "");
    WriteMacro(".cache/Cached.mck", u"Cached", 0x100005);
    WriteMacro("$tmp/Temp.mck", u"Temp", 0x100006);
    // Links never lead out of the macro folder.
    TempFolder outside("picker-outside");
    WriteMacro("../outside.mck", u"outside", 0x100007);
    std::filesystem::rename(m_data.Path() / "outside.mck", outside / "Away.mck");
    std::filesystem::create_directory_symlink(outside.Path(), MacroFolder() / "Elsewhere");
    std::filesystem::create_symlink(outside / "Away.mck", MacroFolder() / "Away.mck");
    LoadLibrary();

    const std::vector<std::string> withFolders{"alpha.v2", "Raid/", "  Burst", "  Deep/", "    Inner", "Zeta"};
    EXPECT_EQ(ChooserLabels(), withFolders);
    EXPECT_EQ(PickerLabels(), withFolders);

    gVar.MacroDir = 0;
    LoadLibrary();
    const std::vector<std::string> flat{"alpha.v2", "Raid/", "Zeta"};
    EXPECT_EQ(ChooserLabels(), flat);
    EXPECT_EQ(PickerLabels(), flat);
}

// A macro the macro list refused (a mouse action the configuration does not allow) or does
// not hold (the file came after the program started) would do nothing on the device: neither
// window offers it.
TEST_F(PickMacroDlgTest, OnlyMacrosTheListHolds) {
    WriteMacro("Plain.mck", u"Plain", 0x200001);
    WriteMacro("SideButton.mck", u"SideButton", 0x200002, {{kMacroMouseFirst + 3, 1, 20}, {kMacroMouseFirst + 3, 0, 0}});
    WriteMacro("LeftButton.mck", u"LeftButton", 0x200003, {{kMacroMouseFirst, 1, 20}, {kMacroMouseFirst, 0, 0}});
    LoadLibrary();
    ASSERT_EQ(m_host.macros.Count(), 2u);
    WriteMacro("Later.mck", u"Later", 0x200004);

    const std::vector<std::string> held{"LeftButton", "Plain"};
    EXPECT_EQ(ChooserLabels(), held);
    EXPECT_EQ(PickerLabels(), held);
}

// An empty library: the picker says so under its tree.
TEST_F(PickMacroDlgTest, EmptyLibrary) {
    EXPECT_TRUE(ChooserLabels().empty());
    CKeyFunPickDlg dlg(m_host, 0, KeyEntry{});
    RunWith(dlg, [&] {
        const QImage before = ShotOf(dlg);
        Click(dlg.CategoryButton(kCategoryMacro));
        QApplication::processEvents();
        const QImage after = ShotOf(dlg);
        // tc_msg9 goes from (tree.left, tree.bottom + 4) to (tree.left + 300, tree.bottom + 28).
        EXPECT_GT(DifferentPixels(before, after, QRect(228, 264, 300, 24)), 30);
        Click(dlg.GetDlgItem(IDC_KEYFUN_EXIT));
    });
}

// Without its background the chooser closes at once and returns nothing.
TEST_F(PickMacroDlgTest, MissingBackgroundClosesAtOnce) {
    TempFolder program("chooser-program");
    std::filesystem::create_directories(program / "skins");
    gVar.ProgramFolder = program.Path();
    CPickMacroDlg dlg(m_host);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetMacroId(), 0u);
}

}  // namespace
}  // namespace pexon::test
