// What the window shows and asks before it changes something: the DPI colour picker starts on
// the level's own colour, a new profile's name box takes no more than a name holds, and
// Restore names the profiles it resets, and a failed apply says which device failed and why. Through the real main window over the virtual mouse.
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/pages/PickClrDlg.h"

#include <QLineEdit>

namespace pexon::test {
namespace {

using WindowQuestionsTest = MainWindowTest;

TEST_F(WindowQuestionsTest, TheDpiColourPickerStartsOnTheLevelsOwnColour) {
    CPexonDlg& dlg = Open();
    CDpiDlg& dpi = *dlg.MousePages()->Dpi();
    CColorBtnDlg& swatch = dpi.Swatch(2);
    const ColorRef colour = swatch.GetColor();
    ASSERT_NE(colour, 0x0000FFu) << "a level whose colour is not the first preset";
    std::vector<int> selected;
    WithModalSteps<CPickClrDlg, int>(
        [&] {
            QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
            Settle();
            return 0;
        },
        [&](CPickClrDlg& picker) {
            for (int i = 0; i < CPickClrDlg::kPresets; ++i) {
                if (picker.Swatch(i)->IsSelected()) selected.push_back(i);
            }
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_EQ(picker.Swatch(selected[0])->GetColor(), colour);
            picker.SendMessage(WM_COMMAND, IDOK, 0);
        });
    ASSERT_EQ(selected.size(), 1u) << "the picker opened";
    Settle();
    EXPECT_EQ(dlg.Profiles().Current()->ms.dpi[2].colour, colour) << "OK on the shown colour changes nothing";
}

TEST_F(WindowQuestionsTest, ANewProfilesNameBoxTakesNoMoreThanANameHolds) {
    CPexonDlg& dlg = Open();
    WithUserSteps<int>(
        [&] {
            Click(dlg.Button(IDC_MAIN_ADD));
            return 0;
        },
        [](CMsgDlg& box) {
            QTest::keyClicks(box.GetEditBox(), QStringLiteral("A name of twenty-four ch"));
            EXPECT_EQ(box.GetEditBox()->text(), QStringLiteral("A name of twenty-fo"));
            Click(box.GetButton(kMsgFirstButtonId));
        });
    ASSERT_EQ(dlg.Profiles().Count(), 3u);
    EXPECT_EQ(ProfileName(*dlg.Profiles().Current()), u"A name of twenty-fo") << "what was shown is stored";
}

TEST_F(WindowQuestionsTest, RestoreNamesTheProfilesItResets) {
    CPexonDlg& dlg = Open();
    SetProfileName(*dlg.Profiles().ProfileAt(0), u"Office");
    SetProfileName(*dlg.Profiles().ProfileAt(1), u"Arena");
    std::u16string asked;
    WithUserSteps<int>(
        [&] {
            Click(dlg.Button(IDC_MAIN_RESTORE));
            return 0;
        },
        [&](CMsgDlg& question) {
            asked = question.GetMessage();
            Click(question.GetButton(kMsgSecondButtonId));
        });
    EXPECT_EQ(asked.rfind(Text("tc_msg7"), 0), 0u) << "the question itself comes first";
    EXPECT_NE(asked.find(u"Office"), std::u16string::npos);
    EXPECT_NE(asked.find(u"Arena"), std::u16string::npos);
    EXPECT_EQ(ProfileName(*dlg.Profiles().ProfileAt(0)), u"Office") << "cancelled: nothing reset";
}

TEST_F(WindowQuestionsTest, AFailedApplyNamesTheDeviceAndTheCauseInTheMessageWindow) {
    CPexonDlg& dlg = Open();
    // The mouse stops answering for longer than the apply's retries last.
    ASSERT_EQ(sim->FailNext(sim::SimKind::Mouse, 1000), "");
    const std::vector<std::u16string> shown = AnsweringEveryMessage([&] {
        Click(dlg.Button(IDC_MAIN_APPLY));
        ASSERT_TRUE(Applied(dlg, DeviceFamily::Mouse, 1));
    }, 1);
    EXPECT_EQ(dlg.Devices().Job(DeviceFamily::Mouse)->LastOutcome(), ApplyOutcome::Failed);
    ASSERT_EQ(shown.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(shown[0].rfind(u"Update settings failed!\n" + Text("tc_msg24") + u": ", 0), 0u) << Utf16ToUtf8(shown[0]);
    EXPECT_GT(shown[0].size(), (u"Update settings failed!\n" + Text("tc_msg24") + u": ").size()) << "a cause follows";
    EXPECT_TRUE(boxes.empty()) << "no plain box besides";
}

}  // namespace
}  // namespace pexon::test
