// The button page on the offscreen platform with the reference catalogue and skin pack: its
// layout for one, two and three key modes, a real click on a label and a real choice in its
// function menu, the message and key-capture windows it opens, the key-mode radios and the
// highlight of the mouse picture's marks.
#include "keys/FunctionName.h"
#include "macro/MacroRecord.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/buttons/ButtonsFixture.h"
#include "ui/controls/PngBtn.h"
#include "ui/pages/buttons/KeyMarkDlg.h"
#include "ui/pages/buttons/KeyMsDlg.h"
#include "ui/pages/fire/FirekeyDlg.h"
#include "ui/controls/NumberEdit.h"

#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include <map>

namespace pexon::test {
namespace {

class KeyMsDlgTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        if (HasFatalFailure()) return;
        gVar.BtnTips = 1;
    }
    void TearDown() override {
        m_pStage.reset();
        ButtonsTest::TearDown();
    }

    // The page and the picture where the main window puts them, in a window of its size.
    CKeyMsDlg& Open() {
        m_pStage = std::make_unique<QWidget>();
        m_pStage->resize(1000, 650);
        m_pStage->move(0, 0);
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        // The main window's background around the page, as a person sees it.
        QPalette palette;
        palette.setBrush(QPalette::Window, QPixmap::fromImage(main));
        m_pStage->setPalette(palette);
        m_pStage->setAutoFillBackground(true);
        pMarks = new CKeyMarkDlg(m_pStage.get());
        const QPoint at(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y);
        pMarks->Create(at, CSkin::CutBackground(main, QRect(at, QSize(400, 400))));
        pPage = new CKeyMsDlg(m_pStage.get(), host);
        const SensorCfg& s = Sensor();
        const int nHeight = (s.listGap + 25) * s.buttonCount + s.listTop + 2;
        pPage->Create(QRect(gVar.ptKeyMsDlg.x, gVar.ptKeyMsDlg.y, 240, nHeight), main);
        pPage->SetMarkDlg(pMarks);
        m_pStage->show();
        QApplication::setActiveWindow(m_pStage.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pStage.get()));
        return *pPage;
    }
    QImage Shot() { return ShotOf(*m_pStage); }
    QPoint StageOrigin() const { return m_pStage->mapToGlobal(QPoint(0, 0)); }

    // A real click on the label, then the menu it opened.
    QWidget* ClickLabel(int nButton) {
        Click(pPage->Label(nButton));
        QCoreApplication::processEvents();
        return QApplication::activePopupWidget();
    }
    // A real click on top-level row nRow of the open menu, or on row nSubRow of the sub-menu
    // beside it (the header is visited first).
    static void ChooseInMenu(int nRow, int nSubRow = -1) {
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        QPoint at(40, nRow * kKeyMsMenuItemHeight + 10);
        QTest::mouseMove(pMenu->windowHandle(), at + QPoint(1, -3));
        QTest::mouseMove(pMenu->windowHandle(), at);
        if (nSubRow >= 0) at = QPoint(179 + 40, (nRow + nSubRow) * kKeyMsMenuItemHeight + 10);
        QTest::mouseMove(pMenu->windowHandle(), at);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    std::u16string Name(const KeyEntry& e) const { return FunctionName(e, host.Names()); }
    int VisibleLabels() const {
        int n = 0;
        for (int i = 0; i < kMouseButtons; ++i) n += pPage->Label(i)->isVisible() ? 1 : 0;
        return n;
    }

    CKeyMsDlg* pPage = nullptr;
    CKeyMarkDlg* pMarks = nullptr;

private:
    std::unique_ptr<QWidget> m_pStage;
};

// Rows of the reference menu (SnipMenu and RgbSW on).
constexpr int kRowRight = 1;
constexpr int kRowMiddle = 2;
constexpr int kRowFire = 8;
constexpr int kRowCombo = 9;
constexpr int kRowMacro = 10;
constexpr int kRowSnipe = 11;

TEST_F(KeyMsDlgTest, LabelsAndRadiosFollowTheSensor) {
    struct Case {
        int nModes, nButtons;
        std::vector<QPoint> radios;
    };
    const Case cases[] = {
        {3, 10, {{10, 4}, {87, 4}, {164, 4}}},
        {2, 10, {{45, 4}, {150, 4}}},
        {1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nModes << " modes, " << c.nButtons << " buttons");
        gVar.pSensorCfg->modeCount = c.nModes;
        gVar.pSensorCfg->buttonCount = c.nButtons;
        host.profile.ms.curKeyMode = 2;
        CKeyMsDlg& page = Open();
        EXPECT_EQ(VisibleLabels(), c.nButtons);
        const ButtonLayout layout = CurrentButtonLayout();
        for (int i = 0; i < c.nButtons; ++i) {
            EXPECT_EQ(page.Label(i)->geometry(), QRect(45, 34 + 25 * i, 179, 25)) << i;
            // The last slots of the reference mouse's third key mode hold its identity.
            const bool bIdentity = c.nModes == 3 && i >= 8;
            EXPECT_EQ(layout.HoldsIdentity(page.KeyMode(), i), bIdentity) << i;
            EXPECT_EQ(page.Label(i)->GetText(), bIdentity ? u"Not available" : Name(Key(page.KeyMode(), i))) << i;
            EXPECT_EQ(page.Label(i)->GetToolTip(), bIdentity ? IdentitySlotReason(2, i) : page.Label(i)->GetText()) << "BtnTips";
            EXPECT_EQ(page.Label(i)->IsWindowEnabled(), !bIdentity && i != 7) << i;
        }
        for (int k = 0; k < 3; ++k) {
            const bool bShown = k < int(c.radios.size());
            EXPECT_EQ(page.Radio(k)->isVisible(), bShown) << k;
            if (bShown) {
                EXPECT_EQ(page.Radio(k)->geometry(), QRect(c.radios[std::size_t(k)], QSize(15, 15))) << k;
            }
        }
        // A key mode the mouse does not have shows as its last, as the rate page takes it.
        EXPECT_EQ(page.KeyMode(), c.nModes - 1);
        if (c.nModes > 1) {
            EXPECT_TRUE(page.Radio(page.KeyMode())->IsTicked());
        }
        // Marks follow the labels: as many as there are buttons.
        for (int i = 0; i < kMouseButtons; ++i) {
            EXPECT_EQ(pMarks->Mark(i)->isVisible(), i < c.nButtons) << i;
        }
        if (c.nModes == 1) KeepScreenshot(Shot().copy(0, 0, 280, 330), "button-page-one-mode");
    }
    // The key-mode switch of the reference mouse is locked: greyed and out of reach.
    EXPECT_FALSE(pPage->Label(7)->IsWindowEnabled());
    EXPECT_TRUE(pPage->Label(6)->IsWindowEnabled());
}

TEST_F(KeyMsDlgTest, AChoiceFromTheMenuIsStoredShownAndApplied) {
    CKeyMsDlg& page = Open();
    QWidget* pMenu = ClickLabel(2);
    ASSERT_NE(pMenu, nullptr);
    // Under the label, as wide as it.
    EXPECT_EQ(pMenu->pos(), page.Label(2)->mapToGlobal(QPoint(0, 25)));
    EXPECT_EQ(TopLevelCount(page.FunctionMenu()), 14);
    EXPECT_GE(pMenu->height(), 14 * kKeyMsMenuItemHeight);
    const QImage picture = WithPopup(Shot(), StageOrigin(), *pMenu);
    KeepScreenshot(picture.copy(0, 0, std::min(picture.width(), 520), picture.height()), "button-page-three-modes-menu");

    ChooseInMenu(kRowRight);
    EXPECT_EQ(Key(0, 2).funid, 0x01000013u);
    EXPECT_EQ(Key(0, 2).nMatrixIndex, 3) << "the button's slot";
    EXPECT_EQ(page.Label(2)->GetText(), Text("tc_menu"));
    EXPECT_EQ(page.Label(2)->GetToolTip(), Text("tc_menu"));
    EXPECT_EQ(host.Accepted(), (std::vector<std::pair<DeviceFamily, uint32_t>>{{DeviceFamily::Mouse, APPLY_KEYS}}));

    // While an apply runs, or without ApplyNow, the change waits in the profile.
    host.busy[int(DeviceFamily::Mouse)] = true;
    ClickLabel(3);
    ChooseInMenu(kRowMiddle);
    host.busy[int(DeviceFamily::Mouse)] = false;
    host.applyNow = false;
    ClickLabel(4);
    ChooseInMenu(kRowMiddle);
    EXPECT_EQ(Key(0, 3).funid, 0x01000012u);
    EXPECT_EQ(Key(0, 4).funid, 0x01000012u);
    EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(KeyMsDlgTest, TheLastLeftClickIsKept) {
    CKeyMsDlg& page = Open();
    const KeyEntry before = Key(0, 0);
    ClickLabel(0);
    std::u16string shown;
    EXPECT_TRUE(WithMsgDlgSteps([&] { ChooseInMenu(kRowRight); },
                                [&](CMsgDlg& open) {
                                    shown = open.GetMessage();
                                    Click(open.GetButton(kMsgFirstButtonId));
                                }));
    EXPECT_EQ(shown, Text("tc_ms12"));
    EXPECT_EQ(Key(0, 0).funid, before.funid);
    EXPECT_EQ(page.Label(0)->GetText(), Text("tc_click"));
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(KeyMsDlgTest, TheFirstDpiLockStepStoresParameterOne) {
    Open();
    ClickLabel(5);
    ChooseInMenu(kRowSnipe, 0);
    EXPECT_EQ(Key(0, 5).funid, 0x080000A6u);
    EXPECT_EQ(Key(0, 5).dwParam, 1u);
    EXPECT_EQ(pPage->Label(5)->GetText(), Name(Key(0, 5)));
    ClickLabel(5);
    ChooseInMenu(kRowSnipe, 4);
    EXPECT_EQ(Key(0, 5).dwParam, 5u);
}

TEST_F(KeyMsDlgTest, KeyCombinationsWithAndWithoutModifiers) {
    struct Case {
        std::vector<PhysicalKey> keys;
        std::uint32_t funid;
        std::uint8_t bModifier, key1;
    };
    const Case cases[] = {
        {{{Qt::Key_Control, 29 + 8, Qt::ControlModifier}, {Qt::Key_C, 46 + 8}}, 0x020000A1, 0x01, 0x43},
        {{{Qt::Key_A, 30 + 8}}, 0x020000A0, 0x00, 0x41},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.funid);
        ClickLabel(3);
        std::u16string prompt;
        WithMsgDlgSteps([&] { ChooseInMenu(kRowCombo); },
                           [&](CMsgDlg& open) {
                               prompt = open.GetMessage();
                               QWidget* pTarget = open.focusWidget() ? open.focusWidget() : &open;
                               for (const PhysicalKey& key : c.keys) SendKey(pTarget, key, true);
                               for (const PhysicalKey& key : c.keys) SendKey(pTarget, key, false);
                               Click(open.GetButton(kMsgFirstButtonId));
                           });
        EXPECT_EQ(prompt, Text("tc_msg2"));
        EXPECT_EQ(Key(0, 3).funid, c.funid);
        EXPECT_EQ(Key(0, 3).bModifier, c.bModifier);
        EXPECT_EQ(Key(0, 3).key1, c.key1);
    }
    // Cancelled: nothing changes.
    const KeyEntry before = Key(0, 3);
    ClickLabel(3);
    WithMsgDlgSteps([&] { ChooseInMenu(kRowCombo); },
                       [&](CMsgDlg& open) {
                           SendKey(open.focusWidget() ? open.focusWidget() : &open, {Qt::Key_B, 48 + 8}, true);
                           Click(open.GetButton(kMsgSecondButtonId));
                       });
    EXPECT_EQ(Key(0, 3).key1, before.key1);
}

TEST_F(KeyMsDlgTest, MacrosAndFireSettingsComeFromTheirWindows) {
    CKeyMsDlg& page = Open();
    int nChooserOpened = 0;
    page.SetMacroChooser([&](QWidget*, std::uint32_t& dwMacroId) {
        ++nChooserOpened;
        dwMacroId = 0x00C0FFEE;
        return true;
    });
    // An empty library: tc_msg9, and no chooser.
    ClickLabel(4);
    std::u16string shown;
    WithMsgDlgSteps([&] { ChooseInMenu(kRowMacro); },
                       [&](CMsgDlg& open) {
                           shown = open.GetMessage();
                           Click(open.GetButton(kMsgFirstButtonId));
                       });
    EXPECT_EQ(shown, Text("tc_msg9"));
    EXPECT_EQ(nChooserOpened, 0);
    EXPECT_EQ(Key(0, 4).funid, 0x01000015u);

    host.macros.Add(NewMacroRecord(u"Reload", 0x00C0FFEE));
    ClickLabel(4);
    ChooseInMenu(kRowMacro);
    EXPECT_EQ(nChooserOpened, 1);
    EXPECT_EQ(Key(0, 4).funid, 0x05000000u);
    EXPECT_EQ(Key(0, 4).dwMacroId, 0x00C0FFEEu);
    EXPECT_EQ(page.Label(4)->GetText(), Name(Key(0, 4)));
    EXPECT_NE(page.Label(4)->GetText().find(u"Reload"), std::u16string::npos);

    // The fire window opens on the button's entry (not a fire button yet: speed 5, count 1,
    // key A) and answers its three settings.
    ClickLabel(4);
    QString shownSpeed;
    EXPECT_TRUE(WithDialogSteps<CFirekeyDlg>([&] { ChooseInMenu(kRowFire); },
                                             [&](CFirekeyDlg& open) {
                                                 shownSpeed = open.GetSpeedEdit()->text();
                                                 open.GetSpeedEdit()->setText("20");
                                                 open.GetCountEdit()->setText("3");
                                                 Click(open.GetButton(kFireOkId));
                                             }));
    EXPECT_EQ(shownSpeed, "5");
    EXPECT_EQ(Key(0, 4).funid, 0x080000A4u);
    EXPECT_EQ(Key(0, 4).dwParam, 0x00411403u);  // count 3, speed 20, key A in bytes 32, 33, 34
    EXPECT_EQ(Key(0, 4).dwMacroId, 0u);
    EXPECT_EQ(Key(0, 4).nMatrixIndex, 5);
    // Closed with its exit button: nothing changes.
    ClickLabel(6);
    EXPECT_TRUE(WithDialogSteps<CFirekeyDlg>([&] { ChooseInMenu(kRowFire); },
                                             [&](CFirekeyDlg& open) { Click(open.GetButton(kFireExitId)); }));
    EXPECT_EQ(Key(0, 6).funid, 0x080000A9u);
}

TEST_F(KeyMsDlgTest, TheRadiosSwitchTheKeyMode) {
    host.profile.ms.rate[0] = 0x1000, host.profile.ms.rate[1] = 0x500, host.profile.ms.rate[2] = 0x125;
    CKeyMsDlg& page = Open();
    ASSERT_EQ(page.KeyMode(), 0);
    host.setModeResult = 0;  // a failed write keeps the page in the new mode
    Click(page.Radio(2));
    EXPECT_EQ(page.KeyMode(), 2);
    EXPECT_EQ(host.profile.ms.curKeyMode, 2u);
    EXPECT_TRUE(page.Radio(2)->IsTicked());
    EXPECT_FALSE(page.Radio(0)->IsTicked());
    ASSERT_EQ(host.modeWrites.size(), 1u);
    EXPECT_EQ(host.modeWrites[0].keyMode, 2);
    EXPECT_EQ(host.modeWrites[0].rates, (std::array<uint32_t, 3>{0x1000, 0x500, 0x125}));
    EXPECT_EQ(host.rateShows, 1);
    // Mode 3's functions: Ctrl+C on button 4.
    EXPECT_EQ(page.Label(3)->GetText(), Name(gVar.ms.keyTable[2][3]));
    EXPECT_NE(page.Label(3)->GetText(), Name(gVar.ms.keyTable[0][3]));

    // A choice now goes to mode 3 only.
    ClickLabel(3);
    ChooseInMenu(kRowMiddle);
    EXPECT_EQ(Key(2, 3).funid, 0x01000012u);
    EXPECT_EQ(Key(0, 3).funid, 0x01000014u);
    KeepScreenshot(Shot().copy(0, 0, 280, 330), "button-page-three-modes-mode3");
}

TEST_F(KeyMsDlgTest, ALabelWithoutANameShowsTheDefault) {
    Key(1, 5) = KeyEntry{};
    Key(1, 5).funid = 0x7F0000FF;  // no function of that kind
    host.profile.ms.curKeyMode = 1;
    CKeyMsDlg& page = Open();
    EXPECT_EQ(Key(1, 5).funid, gVar.ms.keyTable[1][5].funid);
    EXPECT_EQ(page.Label(5)->GetText(), Name(gVar.ms.keyTable[1][5]));
    EXPECT_FALSE(page.Label(5)->GetText().empty());
}

TEST_F(KeyMsDlgTest, WithoutAProfileNoMenuOpens) {
    host.profile.profileId = 0;
    Open();
    EXPECT_EQ(ClickLabel(1), nullptr);
    pPage->OnFunctionChosen(1, 0x01000014);
    EXPECT_EQ(Key(0, 1).funid, 0x01000013u) << "the blank record keeps what it had";
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(KeyMsDlgTest, TheMarkOfTheLabelUnderThePointerLightsWhileTheWindowIsActive) {
    CKeyMsDlg& page = Open();
    QWidget* pStage = page.window();
    const auto tick = [&] { page.SendMessage(WM_TIMER, kKeyMsHighlightTimer); };
    QTest::mouseMove(pStage->windowHandle(), page.Label(4)->mapTo(pStage, QPoint(20, 12)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.Label(4)->IsHover());
    tick();
    EXPECT_EQ(pMarks->Highlighted(), 4);
    EXPECT_TRUE(pMarks->Mark(4)->IsTicked());
    EXPECT_FALSE(pMarks->Mark(0)->IsTicked());

    // The pointer on the page's background: nothing lights.
    QTest::mouseMove(pStage->windowHandle(), page.mapTo(pStage, QPoint(230, 5)));
    QCoreApplication::processEvents();
    tick();
    EXPECT_EQ(pMarks->Highlighted(), -1);
    EXPECT_FALSE(pMarks->Mark(4)->IsTicked());

    // Back on the label, but another program's window in front: nothing lights.
    QTest::mouseMove(pStage->windowHandle(), page.Label(4)->mapTo(pStage, QPoint(30, 12)));
    QCoreApplication::processEvents();
    tick();
    ASSERT_EQ(pMarks->Highlighted(), 4);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    ASSERT_FALSE(pStage->isActiveWindow());
    tick();
    EXPECT_EQ(pMarks->Highlighted(), -1);
}

TEST_F(KeyMsDlgTest, ASensorWithMoreButtonsGetsATallerPageWithItsBackground) {
    CKeyMsDlg& page = Open();
    gVar.pSensorCfg->buttonCount = 12;
    const QRect taller(gVar.ptKeyMsDlg.x, gVar.ptKeyMsDlg.y, 240, 25 * 12 + 34 + 2);
    page.SetPageRect(taller);
    page.LoadProfile();
    EXPECT_EQ(page.geometry(), taller);
    EXPECT_EQ(VisibleLabels(), 12);
    // The bottom rows show the main background there, not an empty strip (which would show
    // the window's colour).
    page.window()->setPalette(QPalette(Qt::magenta));
    const QImage main = CSkin::Instance().Image(u"main_nr.png").convertToFormat(QImage::Format_RGB32);
    const QImage shot = ShotOf(page);
    const QRect bottom(0, taller.height() - 2, 240, 2);
    EXPECT_EQ(DifferentPixels(shot, main.copy(taller), bottom), 0);
}

TEST_F(KeyMsDlgTest, AMenuThatWouldLeaveTheScreenOpensAboveItsLabel) {
    CKeyMsDlg& page = Open();
    const QRect screen = page.screen()->geometry();
    const int nItems = 14;
    const QPoint top = page.Label(9)->mapToGlobal(QPoint(0, 0));
    // Room enough below: under the label.
    page.window()->move(0, screen.bottom() + 1 - (top.y() + 25 + nItems * 20) - 10);
    QCoreApplication::processEvents();
    const QPoint labelTop = page.Label(9)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(page.MenuPosition(9, nItems), labelTop + QPoint(0, 25));
    // Ten pixels short: above it.
    page.window()->move(0, page.window()->y() + 20);
    QCoreApplication::processEvents();
    const QPoint movedTop = page.Label(9)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(page.MenuPosition(9, nItems), movedTop - QPoint(0, nItems * 20));
}

}  // namespace
}  // namespace pexon::test
