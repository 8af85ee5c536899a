// Pictures of the open message window in each of its modes and of the notice, drawn with the
// build's skin pack and the reference texts, kept in <build>/screenshots. Each is checked
// where its parts must be: the skin, the icon, the buttons with their texts, the edit box and
// what it shows.
#include "UserSteps.h"

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "tests/ui/Screenshot.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/main/KeyCapture.h"
#include "ui/main/NotifyDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace pexon::test {
namespace {

// The build's program folder (skin pack) and the reference texts and colours, put back after.
class RealSkinTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        m_pLook = std::make_unique<CProductLook>();
        KeyCaptureMemory() = {};
    }
    void TearDown() override {
        m_pLook.reset();
        gVar = m_saved;
    }

    static QImage Skin(std::u16string_view name) {
        return CSkin::Instance().Image(name).convertToFormat(QImage::Format_ARGB32);
    }

private:
    GlobalVars m_saved;
    std::unique_ptr<CProductLook> m_pLook;
};

// Opens the window in a mode, lets prepare act on it like a user, grabs it and closes it.
QImage Picture(int nMode, const std::u16string& caption, const std::u16string& message,
               const std::function<void(CMsgDlg&)>& prepare = {}) {
    CMsgDlg dlg;
    dlg.SetMode(nMode);
    dlg.SetCaption(caption);
    dlg.SetMessage(message);
    QImage picture;
    WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(nullptr); },
                                 [&](CMsgDlg& open) {
                                     if (prepare) prepare(open);
                                     picture = ShotOf(open);
                                     Click(open.GetButton(kMsgSecondButtonId) &&
                                                   open.GetButton(kMsgSecondButtonId)->isVisible()
                                               ? open.GetButton(kMsgSecondButtonId)
                                               : open.GetButton(kMsgFirstButtonId));
                                 });
    return picture;
}

// Where the buttons stand in a 525 × 200 window: OK 102 pixels left of Cancel.
const QPoint kOkAt(525 - 224, 200 - 42);
const QPoint kCancelAt(525 - 122, 200 - 42);
const QSize kButton(92, 27);

struct ModeCase {
    const char* szFile;
    int nMode;
    const char* szCaption;
    const char* szMessage;
    const char* szTyped;  // typed into the edit box; "keys" captures Ctrl, A and B
    bool bIcon;
};
void PrintTo(const ModeCase& row, std::ostream* pOut) { *pOut << row.szFile; }

class MsgDlgShot : public RealSkinTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(MsgDlgShot, ShowsItsPartsInTheirPlaces) {
    const ModeCase& c = GetParam();
    std::u16string shown;
    const QImage picture = Picture(c.nMode, Utf8ToUtf16(c.szCaption), Utf8ToUtf16(c.szMessage), [&](CMsgDlg& open) {
        QLineEdit* pEdit = open.GetEditBox();
        ASSERT_EQ(pEdit != nullptr, c.szTyped != nullptr);
        if (!pEdit) return;
        if (std::string(c.szTyped) == "keys") {
            const PhysicalKey ctrl{Qt::Key_Control, 29 + 8, Qt::ControlModifier};
            SendKey(pEdit, ctrl, true);
            SendKey(pEdit, {Qt::Key_A, 30 + 8}, true);
            SendKey(pEdit, {Qt::Key_A, 30 + 8}, false);
            SendKey(pEdit, {Qt::Key_B, 48 + 8}, true);
            SendKey(pEdit, {Qt::Key_B, 48 + 8}, false);
            SendKey(pEdit, ctrl, false);
        } else {
            QTest::keyClicks(pEdit, c.szTyped);
        }
        shown = pEdit->text().toStdU16String();
    });
    KeepScreenshot(picture, c.szFile);
    ASSERT_EQ(picture.size(), QSize(525, 200));

    EXPECT_GT(ShownFraction(picture, Skin(u"msg_nr.png").copy(0, 0, 525, 8), QPoint(0, 0)), 0.9) << "the skin";
    EXPECT_GT(ShownFraction(picture, Skin(u"exit_nr.png"), QPoint(525 - 36, 10)), 0.8) << "the exit button";
    const QImage button = Skin(u"button3_nr.png");
    const double okHere = ShownFraction(picture, button, kOkAt);
    const double cancelHere = ShownFraction(picture, button, kCancelAt);
    if (c.nMode == kMsgModeMessage) {
        EXPECT_GT(cancelHere, 0.6) << "OK where Cancel sits in the two-button modes";
        EXPECT_LT(okHere, 0.3) << "no second button";
        EXPECT_GT(LightPixels(picture, QRect(110, 98, 400, 20), 120), 30) << "the message beside the icon";
        EXPECT_EQ(LightPixels(picture, QRect(65, 60, 40, 20), 120), 0) << "not where a prompt goes";
    } else {
        EXPECT_GT(okHere, 0.6) << "OK";
        EXPECT_GT(cancelHere, 0.6) << "Cancel";
        EXPECT_GT(LightPixels(picture, QRect(65, 75, 400, 20), 120), 30) << "the prompt";
    }
    EXPECT_GT(LightPixels(picture, QRect(kCancelAt, kButton), 120), 10) << "a text on the right button";
    if (c.nMode != kMsgModeMessage) {
        EXPECT_GT(LightPixels(picture, QRect(kOkAt, kButton), 120), 10) << "the OK text";
    }
    EXPECT_GT(LightPixels(picture, QRect(12, 9, 100, 20), 120), 10) << "the caption";
    const double iconHere = ShownFraction(picture, Skin(u"msgico.png"), QPoint(45, 85));
    if (c.bIcon) {
        EXPECT_GT(iconHere, 0.8) << "the icon at (45, 85)";
    } else {
        EXPECT_LT(iconHere, 0.5) << "no icon";
    }
    if (c.szTyped) {
        // The edit box, 400 wide, centred at y 100 to 124, shows what was typed or captured.
        EXPECT_GT(ColourCount(picture, QRect(62 + 20, 101, 360, 22)), 4) << "text in the edit box";
        // Dark like the skin, not a white system field.
        EXPECT_LT(qGray(picture.pixel(62 + 6, 112)), 40) << "the edit box's background";
        if (std::string(c.szTyped) == "keys") {
            EXPECT_EQ(shown, u"L-Ctrl + A + B");
        } else {
            EXPECT_EQ(shown, Utf8ToUtf16(c.szTyped));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MsgDlgShot,
    testing::Values(ModeCase{"message", kMsgModeMessage, "Pexon", "The profile was saved.", nullptr, true},
                    ModeCase{"message-confirm", kMsgModeConfirm, "Pexon",
                             "Restore the default settings of this profile?", nullptr, false},
                    ModeCase{"message-text-input", kMsgModeText, "Pexon", "Name of the new profile", "Evening",
                             false},
                    ModeCase{"message-number-input", kMsgModeNumber, "Pexon", "Delay in milliseconds", "1600",
                             false},
                    ModeCase{"message-key-capture", kMsgModeKey, "Pexon", "Press a key or a key combination",
                             "keys", false}),
    [](const testing::TestParamInfo<ModeCase>& row) {
        std::string name = row.param.szFile;
        for (char& ch : name) ch = ch == '-' ? '_' : ch;
        return name;
    });

class NoticeShot : public RealSkinTest {};

TEST_F(NoticeShot, ShowsItsTextsInTheNoticeColourOnItsImage) {
    CNotifyDlg notice;
    notice.SetPosition(50, 50);
    ASSERT_TRUE(notice.Create(nullptr));
    notice.ShowNotice(u"DPI-2", u"1600", {}, u"Mode 1");
    const QImage picture = ShotOf(notice);
    KeepScreenshot(picture, "notice");
    const QImage image = Skin(u"notify.png");
    ASSERT_EQ(picture.size(), image.size());
    // Red 0, green 157, blue 192, blended into the image at the glyphs' edges.
    const auto noticeText = [&](int nTop, int nHeight) {
        return CountPixels(picture, QRect(0, nTop, picture.width(), nHeight), [](QRgb p) {
            return qBlue(p) > 150 && qGreen(p) > 120 && qRed(p) < 60;
        });
    };
    const int nRow = picture.height() / 3;
    EXPECT_GT(noticeText(0, nRow), 30) << "the title";
    EXPECT_GT(noticeText(nRow, nRow), noticeText(0, nRow)) << "the value, drawn larger";
    EXPECT_GT(noticeText(2 * nRow, nRow), 30) << "the footer";
    EXPECT_GT(ShownFraction(picture, image.copy(0, nRow - 6, 12, 12), QPoint(0, nRow - 6)), 0.8)
        << "the image at the left edge, clear of the texts";
}

}  // namespace
}  // namespace pexon::test
