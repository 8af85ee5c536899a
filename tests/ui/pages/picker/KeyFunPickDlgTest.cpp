// The function picker of a keyboard key, driven by real mouse and key events on the
// offscreen platform with the build's skin pack.
#include "tests/ui/pages/picker/PickerFixture.h"

#include "app/TextTable.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/pages/picker/KeyFunPickDlg.h"

#include <QApplication>

#include <cstring>

namespace pexon::test {
namespace {

class KeyFunPickDlgTest : public PickerFixture {
protected:
    void SetUp() override {
        PickerFixture::SetUp();
        // Key 5 of the keyboard's table: 'A' by default, with its place on the picture.
        KeyEntry def{};
        def.funid = MakeFunid(kKindKey, kKeyComboPlain);
        def.key1 = 'A';
        def.rc = {10, 20, 40, 50};
        def.nMatrixIndex = 33;
        def.nFnSlot = -1;
        gVar.kb.keys[5] = def;
        // It holds a macro now.
        m_current.funid = MakeFunid(kKindMacro, 0);
        m_current.dwMacroId = 0x2222;
    }

    CPngBtn* Button(CKeyFunPickDlg& dlg, int nId) { return static_cast<CPngBtn*>(dlg.GetDlgItem(nId)); }

    KeyEntry m_current{};
};

KeyEntry OnlyCode(FunctionCode funid) {
    KeyEntry entry{};
    entry.funid = funid;
    return entry;
}

bool SameBytes(const KeyEntry& a, const KeyEntry& b) { return std::memcmp(&a, &b, sizeof(KeyEntry)) == 0; }

// Starts with no category and nothing shown; the title line names the key's function.
TEST_F(KeyFunPickDlgTest, OpensWithNoCategory) {
    WriteMacro("Reload.mck", u"Reload", 0x2222);
    LoadLibrary();
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    const auto result = RunWith(dlg, [&] {
        EXPECT_EQ(dlg.GetCategory(), kCategoryNone);
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(dlg.CategoryButton(k)->IsTicked()) << k;
        EXPECT_FALSE(dlg.CaptureBox()->isVisible());
        EXPECT_FALSE(dlg.MacroTree()->isVisible());
        EXPECT_FALSE(dlg.MediaSelector()->isVisible());
        EXPECT_EQ(dlg.TitleLine(), Text("tc_kb3") + Text("tc_mac_def") + u" - Reload");
        EXPECT_EQ(dlg.GetWindowText(), kTopWindowTitle);
        EXPECT_EQ(dlg.size(), QSize(536, 350));
        Click(Button(dlg, IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

// A click on a category ticks its button alone and shows its panel alone.
TEST_F(KeyFunPickDlgTest, CategoryButtonsSwitchPanels) {
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    RunWith(dlg, [&] {
        struct Shown { int nCategory; bool bCapture, bTree, bMedia; };
        for (const Shown& s : {Shown{2, false, true, false}, Shown{1, true, false, false},
                               Shown{3, false, false, true}, Shown{4, false, false, false}, Shown{2, false, true, false}}) {
            Click(dlg.CategoryButton(s.nCategory));
            EXPECT_EQ(dlg.GetCategory(), s.nCategory);
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(dlg.CategoryButton(k)->IsTicked(), k == s.nCategory) << k;
            EXPECT_EQ(dlg.CaptureBox()->isVisible(), s.bCapture) << s.nCategory;
            EXPECT_EQ(dlg.MacroTree()->isVisible(), s.bTree) << s.nCategory;
            EXPECT_EQ(dlg.MediaSelector()->isVisible(), s.bMedia) << s.nCategory;
        }
        Click(Button(dlg, IDC_KEYFUN_EXIT));
    });
}

// Keys typed in the key-stroke category build the combination shown in the capture box;
// Enter and Escape are part of it rather than closing the window. OK returns it.
TEST_F(KeyFunPickDlgTest, CapturedCombinationIsTheResult) {
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    const auto result = RunWith(dlg, [&] {
        Click(dlg.CategoryButton(1));
        // Keys reach the picker through the control that has the focus too.
        PlayKeys(dlg.CategoryButton(1), "+LCtrl +A -A +B -B -LCtrl");
        EXPECT_EQ(dlg.GetCombination(), 0x424101u);
        EXPECT_EQ(dlg.CaptureBox()->GetText(), u"Ctrl + A + B");
        m_clock.Advance(1000);
        PlayKeys(&dlg, "+Esc -Esc +Enter -Enter");
        EXPECT_TRUE(dlg.IsModalRunning());
        EXPECT_EQ(dlg.GetCombination(), 0x0D1B00u);
        m_clock.Advance(1000);
        PlayKeys(&dlg, "+LShift +LCtrl +RAlt +X *X *X -X -RAlt -LCtrl -LShift");
        EXPECT_EQ(dlg.GetCombination(), 0x005841u);
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    KeyEntry expected = OnlyCode(0x02000000);
    expected.bModifier = 0x41;
    expected.key1 = 'X';
    EXPECT_TRUE(SameBytes(dlg.GetResult(), expected));
}

// The default category gives the catalogue's entry of the key back, whatever it holds now.
TEST_F(KeyFunPickDlgTest, DefaultCategoryReturnsTheCatalogueEntry) {
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    const auto result = RunWith(dlg, [&] {
        Click(dlg.CategoryButton(4));
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(SameBytes(dlg.GetResult(), gVar.kb.keys[5]));
}

// OK with nothing valid chosen in the category shows tc_kb6 and keeps the picker open; the
// choice can be made afterwards.
TEST_F(KeyFunPickDlgTest, InvalidOkKeepsThePickerOpen) {
    WriteMacro("Reload.mck", u"Reload", 0x2222);
    LoadLibrary();
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    std::vector<std::u16string> shown;
    const auto result = RunWith(dlg, [&] {
        for (int k : {1, 2, 3}) {
            Click(dlg.CategoryButton(k));
            AnswerNextMessage(shown);
            Click(Button(dlg, IDOK));
            EXPECT_TRUE(dlg.IsModalRunning()) << k;
        }
        EXPECT_EQ(shown, std::vector<std::u16string>(3, Text("tc_kb6")));
        Click(dlg.CategoryButton(1));
        PlayKeys(&dlg, "+F5 -F5");
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    KeyEntry expected = OnlyCode(0x02000000);
    expected.key1 = 0x74;
    EXPECT_TRUE(SameBytes(dlg.GetResult(), expected));
}

// A key index outside the keyboard's table has no default: OK says so and stays open.
TEST_F(KeyFunPickDlgTest, DefaultOfAnUnknownKeyIsNoChoice) {
    CKeyFunPickDlg dlg(m_host, 150, m_current);
    std::vector<std::u16string> shown;
    const auto result = RunWith(dlg, [&] {
        Click(dlg.CategoryButton(4));
        AnswerNextMessage(shown);
        Click(Button(dlg, IDOK));
        EXPECT_TRUE(dlg.IsModalRunning());
        Click(Button(dlg, IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown, std::vector<std::u16string>{Text("tc_kb6")});
}

// OK before any category returns the entry unchanged.
TEST_F(KeyFunPickDlgTest, OkWithoutCategoryKeepsTheEntry) {
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    const auto result = RunWith(dlg, [&] { Click(Button(dlg, IDOK)); });
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(SameBytes(dlg.GetResult(), m_current));
}

// A macro clicked in the tree is the result; a folder selected instead is no choice.
TEST_F(KeyFunPickDlgTest, MacroFromTheTree) {
    WriteMacro("Reload.mck", u"Reload", 0x2222);
    WriteMacro("Raid/Burst.mck", u"Burst", 0x01ABCDEF);  // OK keeps the low 24 bits
    LoadLibrary();
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    std::vector<std::u16string> shown;
    const auto result = RunWith(dlg, [&] {
        Click(dlg.CategoryButton(2));
        EXPECT_EQ(Labels(*dlg.MacroTree()), (std::vector<std::string>{"Raid/", "  Burst", "Reload"}));
        ClickItem(*dlg.MacroTree(), u"Raid");
        AnswerNextMessage(shown);
        Click(Button(dlg, IDOK));
        EXPECT_TRUE(dlg.IsModalRunning());
        ClickItem(*dlg.MacroTree(), u"Burst");
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(shown, std::vector<std::u16string>{Text("tc_kb6")});
    KeyEntry expected = OnlyCode(0x05000000);
    expected.dwMacroId = 0xABCDEF;
    EXPECT_TRUE(SameBytes(dlg.GetResult(), expected));
}

// The media selector lists the twelve functions in order; the chosen one is the result and
// its name the selector's caption.
TEST_F(KeyFunPickDlgTest, MediaFunction) {
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    const auto result = RunWith(dlg, [&] {
        Click(dlg.CategoryButton(3));
        const auto& items = dlg.MediaSelector()->Items(0);
        ASSERT_EQ(items.size(), kMediaChoices.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].nValue, kMediaChoices[i].funid) << i;
            EXPECT_EQ(items[i].name, Text(kMediaChoices[i].szText).substr(0, CComboBtn::kNameChars)) << i;
        }
        // The seventh item of the drop-down: Volume up.
        ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
        QTest::mouseClick(dlg.MediaSelector(), Qt::LeftButton, {}, QPoint(20, 10));
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        const QPoint item(30, 6 * CComboBtn::kDropItemHeight + 12);
        QTest::mouseMove(pMenu->windowHandle(), item);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, item);
        QCoreApplication::processEvents();
        UnloadSkinmenu();
        EXPECT_EQ(dlg.MediaSelector()->GetText(), Text("tc_vol_up"));
        Click(Button(dlg, IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(SameBytes(dlg.GetResult(), OnlyCode(0x04000026)));
}

// Without its background the picker closes at once and returns nothing.
TEST_F(KeyFunPickDlgTest, MissingBackgroundClosesAtOnce) {
    TempFolder program("picker-program");
    std::filesystem::create_directories(program / "skins");
    gVar.ProgramFolder = program.Path();
    CKeyFunPickDlg dlg(m_host, 5, m_current);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(SameBytes(dlg.GetResult(), m_current));
}

}  // namespace
}  // namespace pexon::test
