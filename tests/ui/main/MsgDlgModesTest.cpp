// The message window's modes driven like a user: typing into the edit box, clicking its
// buttons, pressing Enter and Escape; what each mode returns.
#include "TestSkin.h"
#include "UserSteps.h"

#include "ui/controls/PngBtn.h"
#include "ui/framework/VxWnd.h"
#include "ui/main/MessageBoxes.h"
#include "ui/main/MsgDlgLayout.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QLineEdit>
#include <QTest>

namespace pexon::test {
namespace {

// How a row closes the window: one of the three buttons by id, or Return pressed where the focus
// would be.
enum class Finish { OkButton, CancelButton, ExitButton, EnterKey };

// Only the text mode checks input and only the number mode checks nNumber. A default shown is a
// null QString, which skips the edit-box check, while a written literal, even an empty one, is
// compared.
struct ModeCase {
    const char* szName;
    int nMode;
    QString typed;
    Finish finish;
    std::intptr_t nResult;
    std::u16string input = {};  // text input's result
    std::int32_t nNumber = 0;   // number input's result
    QString shown = {};         // what the edit box holds before the window closes
};

// Failures name the row, not its bytes.
void PrintTo(const ModeCase& c, std::ostream* pOut) { *pOut << c.szName; }

void Finishing(CMsgDlg& dlg, Finish finish) {
    switch (finish) {
    case Finish::OkButton:
        Click(dlg.GetButton(kMsgFirstButtonId));
        break;
    case Finish::CancelButton:
        Click(dlg.GetButton(kMsgSecondButtonId));
        break;
    case Finish::ExitButton:
        Click(dlg.GetButton(kMsgExitButtonId));
        break;
    case Finish::EnterKey:
        // Return goes to the edit box when there is one, so that its own key handling runs. The
        // message and confirm modes have none, as the layout test shows, so there the key goes to
        // the window.
        QTest::keyClick(dlg.GetEditBox() ? static_cast<QWidget*>(dlg.GetEditBox()) : &dlg, Qt::Key_Return);
        break;
    }
}

class MsgModes : public testing::TestWithParam<ModeCase> {
protected:
    // Built before the test body runs, so the skin already exists when the dialog below is made,
    // and it is destroyed only after that dialog.
    CTestSkin m_skin;
};

TEST_P(MsgModes, TypingAndClosingGiveTheModesResult) {
    const ModeCase& c = GetParam();
    CMsgDlg dlg;
    dlg.SetMode(c.nMode);
    dlg.SetMessage(u"Prompt");
    QString shown;
    // The steps act on the window while DoModal has it open, and each step list ends by closing
    // it, so that the modal call can return its result here.
    const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
        [&] { return dlg.DoModal(nullptr); },
        [&](CMsgDlg& open) {
            if (QLineEdit* pEdit = open.GetEditBox()) {
                // The edit box must already hold the focus, so keys clicked at it are what a user
                // typing without clicking would send.
                EXPECT_EQ(open.focusWidget(), pEdit) << "the edit box takes the typing";
                QTest::keyClicks(pEdit, c.typed);
                // Read before Finishing closes the window. The getters checked below hold only
                // what the dialog kept when it closed, not the live box.
                shown = pEdit->text();
            }
            Finishing(open, c.finish);
        });
    EXPECT_EQ(nResult, c.nResult);
    // For the text mode these rows expect an empty result after Cancel or Exit even when something
    // was typed, and IDCANCEL for an empty text confirmed with OK.
    if (c.nMode == kMsgModeText) {
        EXPECT_EQ(dlg.GetInputText(), c.input);
    }
    if (c.nMode == kMsgModeNumber) {
        // Only digits are kept: "a1- 2.b" gives 12. An empty box or a cancel gives 0, and
        // 99999999999 gives 2147483647, the largest 32-bit signed value.
        EXPECT_EQ(dlg.GetNumber(), c.nNumber);
    }
    if (!c.shown.isNull()) {
        EXPECT_EQ(shown, c.shown);
    }
}

// 300 characters typed against a limit of 259. LongTextStopsAt259 expects both the edit box and
// the result to hold 259 of them.
const QString k300(300, QChar(u'x'));
const QString k259(259, QChar(u'x'));

INSTANTIATE_TEST_SUITE_P(
    ModeRows, MsgModes,
    testing::Values(
        ModeCase{"MessageOk", kMsgModeMessage, {}, Finish::OkButton, IDOK},
        ModeCase{"MessageEnter", kMsgModeMessage, {}, Finish::EnterKey, IDOK},
        ModeCase{"MessageExit", kMsgModeMessage, {}, Finish::ExitButton, IDCANCEL},
        ModeCase{"ConfirmOk", kMsgModeConfirm, {}, Finish::OkButton, IDOK},
        ModeCase{"ConfirmCancel", kMsgModeConfirm, {}, Finish::CancelButton, IDCANCEL},
        ModeCase{"ConfirmEnter", kMsgModeConfirm, {}, Finish::EnterKey, IDOK},
        ModeCase{"TextOk", kMsgModeText, "Office", Finish::OkButton, IDOK, u"Office"},
        ModeCase{"TextWithSpacesByEnter", kMsgModeText, "My profile", Finish::EnterKey, IDOK, u"My profile",
                 0, "My profile"},
        ModeCase{"EmptyTextIsCancel", kMsgModeText, {}, Finish::OkButton, IDCANCEL, u""},
        ModeCase{"TextCancelled", kMsgModeText, "abc", Finish::CancelButton, IDCANCEL, u""},
        ModeCase{"TextClosed", kMsgModeText, "abc", Finish::ExitButton, IDCANCEL, u""},
        ModeCase{"LongTextStopsAt259", kMsgModeText, k300, Finish::OkButton, IDOK, k259.toStdU16String(), 0,
                 k259},
        ModeCase{"NumberTyped", kMsgModeNumber, "12", Finish::OkButton, IDOK, {}, 12, "12"},
        ModeCase{"NumberTakesDigitsOnly", kMsgModeNumber, "a1- 2.b", Finish::OkButton, IDOK, {}, 12, "12"},
        ModeCase{"EmptyNumberIsZero", kMsgModeNumber, {}, Finish::OkButton, IDOK, {}, 0},
        ModeCase{"NumberByEnter", kMsgModeNumber, "250", Finish::EnterKey, IDOK, {}, 250},
        ModeCase{"NumberCancelledIsZero", kMsgModeNumber, "34", Finish::CancelButton, IDCANCEL, {}, 0},
        ModeCase{"NumberBeyond32BitsStopsAtTheLimit", kMsgModeNumber, "99999999999", Finish::OkButton, IDOK,
                 {}, 2147483647}),
    [](const testing::TestParamInfo<ModeCase>& row) { return std::string(row.param.szName); });

// Escape, Space and F1 must leave every mode open. The digit 4 typed afterwards shows what reached
// the edit box: the text mode holds " 4", because Space was typed in, and the number mode holds 4,
// because only digits count.
TEST(MsgDlg, EscapeSpaceAndF1DoNotCloseTheWindow) {
    CTestSkin skin;
    for (const int nMode : {kMsgModeMessage, kMsgModeText, kMsgModeNumber, kMsgModeConfirm}) {
        CMsgDlg dlg;
        dlg.SetMode(nMode);
        bool bStillOpen = false;
        const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
            [&] { return dlg.DoModal(nullptr); },
            [&](CMsgDlg& open) {
                QWidget* pTarget = open.GetEditBox() ? static_cast<QWidget*>(open.GetEditBox()) : &open;
                for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1}) {
                    QTest::keyClick(pTarget, key);
                }
                QTest::keyClick(pTarget, Qt::Key_4);  // something the edit boxes take
                // Compared while still inside the steps, before the click below closes the window.
                bStillOpen = OpenMsgDlg() == &open;
                Click(open.GetButton(kMsgFirstButtonId));
            });
        EXPECT_TRUE(bStillOpen) << "mode " << nMode;
        // IDOK in every mode shows the window was ended by the first button and not by one of the
        // three keys.
        EXPECT_EQ(nResult, IDOK) << "mode " << nMode;
        if (nMode == kMsgModeText) {
            EXPECT_EQ(dlg.GetInputText(), u" 4") << "Space is typed into a name";
        }
        if (nMode == kMsgModeNumber) {
            EXPECT_EQ(dlg.GetNumber(), 4);
        }
    }
}

TEST(MsgDlg, AOneButtonMessageShowsOkWhereCancelSits) {
    CTestSkin skin;
    struct Seen {
        QRect first, second, exit;
        bool bSecondVisible = false;
        bool bEdit = false;
    };
    // Opens the window in a mode, records the three buttons' geometry, whether the second button
    // shows and whether there is an edit box, then closes it with the first button.
    const auto layoutOf = [](int nMode) {
        Seen seen;
        CMsgDlg dlg;
        dlg.SetMode(nMode);
        WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(nullptr); },
                                     [&](CMsgDlg& open) {
                                         EXPECT_EQ(open.size(), QSize(525, 200)) << "the size of msg_nr.png";
                                         seen.first = open.GetButton(kMsgFirstButtonId)->geometry();
                                         seen.second = open.GetButton(kMsgSecondButtonId)->geometry();
                                         seen.exit = open.GetButton(kMsgExitButtonId)->geometry();
                                         seen.bSecondVisible = open.GetButton(kMsgSecondButtonId)->isVisible();
                                         seen.bEdit = open.GetEditBox() != nullptr;
                                         Click(open.GetButton(kMsgFirstButtonId));
                                     });
        return seen;
    };
    // 525 x 200: second button at (525 - 122, 200 - 42), first 102 pixels further left.
    const Seen confirm = layoutOf(kMsgModeConfirm);
    EXPECT_EQ(confirm.second, QRect(403, 158, 92, 27));
    EXPECT_EQ(confirm.first, QRect(301, 158, 92, 27));
    EXPECT_TRUE(confirm.bSecondVisible);
    // 525 - 36 = 489, so the exit button sits 36 pixels in from the right edge and 10 down.
    EXPECT_EQ(confirm.exit, QRect(489, 10, 20, 15));
    EXPECT_FALSE(confirm.bEdit);

    const Seen message = layoutOf(kMsgModeMessage);
    // With one button the first takes the second button's place at x 403, and the second is
    // hidden.
    EXPECT_EQ(message.first, QRect(403, 158, 92, 27));
    EXPECT_FALSE(message.bSecondVisible);
    EXPECT_FALSE(message.bEdit);
}

TEST(MsgDlg, InputModesHaveACentredEditBoxUnderThePrompt) {
    CTestSkin skin;
    for (const int nMode : {kMsgModeText, kMsgModeNumber, kMsgModeKey}) {
        CMsgDlg dlg;
        dlg.SetMode(nMode);
        WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(nullptr); },
                                     [&](CMsgDlg& open) {
                                         QLineEdit* pEdit = open.GetEditBox();
                                         ASSERT_NE(pEdit, nullptr);
                                         // (525 - 400) / 2 = 62, so the 400-wide box is centred in
                                         // the window, 100 pixels down.
                                         EXPECT_EQ(pEdit->geometry(), QRect(62, 100, 400, 24));
                                         EXPECT_EQ(pEdit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
                                         // The box is read-only only in the key mode; the text and
                                         // number modes take typing.
                                         EXPECT_EQ(pEdit->isReadOnly(), nMode == kMsgModeKey);
                                         EXPECT_EQ(pEdit->objectName(), "513");
                                         Click(open.GetButton(kMsgFirstButtonId));
                                     });
    }
}

TEST(MsgDlg, IsFoundByTheSkinnedDialogTitleWhileOpenAndClosesOnWmClose) {
    CTestSkin skin;
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeConfirm);
    HWND hFound;
    const std::intptr_t nResult = WithUserSteps<std::intptr_t>(
        [&] { return dlg.DoModal(nullptr); },
        [&](CMsgDlg& open) {
            // The lookup goes by title, so it finds the window only while it exists. After
            // WM_CLOSE the handle is no longer a window, and DoModal has returned IDCANCEL.
            hFound = FindWindowByTitle(u"VXTopWindow");
            EXPECT_EQ(hFound, open.GetSafeHwnd());
            // The main window closes an open message window this way before it exits.
            pexon::SendMessage(hFound, WM_CLOSE, 0, 0);
        });
    EXPECT_TRUE(hFound);
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_FALSE(IsWindow(hFound));
}

TEST(MsgDlg, OpensCentredOnItsParent) {
    CTestSkin skin;
    CVxWnd parent;
    parent.setGeometry(100, 80, 700, 480);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QPoint parentOrigin = parent.mapToGlobal(QPoint(0, 0));
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeMessage);
    QPoint seen;
    bool bParentEnabled = true;
    WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(&parent); },
                                 [&](CMsgDlg& open) {
                                     seen = open.pos();
                                     bParentEnabled = parent.isEnabled();
                                     Click(open.GetButton(kMsgFirstButtonId));
                                 });
    // (700 - 525) / 2 = 87 and (480 - 200) / 2 = 140, counted from the parent's corner on screen.
    EXPECT_EQ(seen, parentOrigin + QPoint((700 - 525) / 2, (480 - 200) / 2));
    EXPECT_FALSE(bParentEnabled) << "the parent waits while the message is up";
    // The parent is disabled only while the modal window is up and is enabled again once DoModal
    // returns.
    EXPECT_TRUE(parent.isEnabled());
}

TEST(MessageBoxes, ReturnWhatTheUserChose) {
    CTestSkin skin;
    const auto clicking = [](int nId) { return [nId](CMsgDlg& open) { Click(open.GetButton(nId)); }; };
    // ShowMsg gives 1 for OK and 2 for Exit. ConfirmMsg gives 1 for OK and 0 for Cancel.
    EXPECT_EQ(WithUserSteps<int>([] { return ShowMsg(nullptr, u"Saved."); }, clicking(kMsgFirstButtonId)), 1);
    EXPECT_EQ(WithUserSteps<int>([] { return ShowMsg(nullptr, u"Saved."); }, clicking(kMsgExitButtonId)), 2);
    EXPECT_EQ(WithUserSteps<int>([] { return ConfirmMsg(nullptr, u"Restore?"); }, clicking(kMsgFirstButtonId)), 1);
    EXPECT_EQ(WithUserSteps<int>([] { return ConfirmMsg(nullptr, u"Restore?"); }, clicking(kMsgSecondButtonId)), 0);

    std::u16string name = u"before";
    // InputMsg writes into name only when the prompt is confirmed, here by Return. After a Cancel,
    // name keeps what it held.
    EXPECT_EQ(WithUserSteps<int>([&] { return InputMsg(nullptr, u"Name:", name); },
                                 [](CMsgDlg& open) {
                                     QTest::keyClicks(open.GetEditBox(), "Game");
                                     Click(open.GetButton(kMsgSecondButtonId));
                                 }),
              0);
    EXPECT_EQ(name, u"before") << "a cancelled prompt leaves the text alone";
    EXPECT_EQ(WithUserSteps<int>([&] { return InputMsg(nullptr, u"Name:", name); },
                                 [](CMsgDlg& open) {
                                     QTest::keyClicks(open.GetEditBox(), "Game");
                                     QTest::keyClick(open.GetEditBox(), Qt::Key_Return);
                                 }),
              1);
    EXPECT_EQ(name, u"Game");
}

TEST(MessageBoxes, WithoutTheirSkinTheyCloseAtOnceAsRefused) {
    // Without the message background the window never appears, as bShown reports false. Each
    // helper returns its refusing value: 2 for ShowMsg and 0 for the other two. The input text is
    // left as it was.
    CTestSkin skin(SkinParts{.bMsgBackground = false});
    const auto nothing = [](CMsgDlg&) {};
    bool bShown = true;
    EXPECT_EQ(WithUserSteps<int>([] { return ShowMsg(nullptr, u"Saved."); }, nothing, &bShown), 2);
    EXPECT_FALSE(bShown);
    EXPECT_EQ(WithUserSteps<int>([] { return ConfirmMsg(nullptr, u"Restore?"); }, nothing, &bShown), 0);
    EXPECT_FALSE(bShown);
    std::u16string name = u"kept";
    EXPECT_EQ(WithUserSteps<int>([&] { return InputMsg(nullptr, u"Name:", name); }, nothing, &bShown), 0);
    EXPECT_FALSE(bShown);
    EXPECT_EQ(name, u"kept");
}

}  // namespace
}  // namespace pexon::test
