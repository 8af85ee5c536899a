// A picture of an open message window: grabbed to a PNG file and checked where the parts
// must be. With PEXON_SCREENSHOT_DIR set, the pictures are kept there to be looked at.
#include "TestSkin.h"
#include "UserSteps.h"

#include "ui/controls/PngBtn.h"
#include "ui/main/NotifyDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace pexon::test {
namespace {

QString PictureFolder(const QTemporaryDir& scratch) {
    const QString kept = qEnvironmentVariable("PEXON_SCREENSHOT_DIR");
    if (!kept.isEmpty() && QDir().mkpath(kept)) {
        return kept;
    }
    return scratch.path();
}

// How many pixels of rc are light text on the dark skin.
int TextPixels(const QImage& picture, const QRect& rc) {
    int nCount = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y) {
        for (int x = rc.left(); x <= rc.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qRed(pixel) > 120 && qGreen(pixel) > 120 && qBlue(pixel) > 120) {
                ++nCount;
            }
        }
    }
    return nCount;
}

QImage Picture(int nMode, const QString& file, const std::function<void(CMsgDlg&)>& prepare = {}) {
    CMsgDlg dlg;
    dlg.SetMode(nMode);
    dlg.SetCaption(u"Pexon");
    dlg.SetMessage(u"The profile was saved.");
    QImage picture;
    WithUserSteps<std::intptr_t>([&] { return dlg.DoModal(nullptr); },
                                 [&](CMsgDlg& open) {
                                     if (prepare) prepare(open);
                                     EXPECT_TRUE(open.grab().save(file, "PNG")) << file.toStdString();
                                     picture = QImage(file).convertToFormat(QImage::Format_RGB32);
                                     Click(open.GetButton(kMsgFirstButtonId));
                                 });
    return picture;
}

TEST(MsgDlgScreenshot, AOneButtonMessageShowsIconTextAndOkInTheirPlaces) {
    CTestSkin skin;
    QTemporaryDir scratch;
    const QImage picture = Picture(kMsgModeMessage, PictureFolder(scratch) + "/message.png");
    ASSERT_EQ(picture.size(), QSize(525, 200));

    EXPECT_EQ(picture.pixel(20, 120), kSkinMsgBackground) << "the skin fills the window";
    EXPECT_EQ(picture.pixel(52, 112), kSkinIcon) << "the icon at (45, 85)";
    EXPECT_EQ(picture.pixel(403 + 3, 158 + 3), kSkinButton) << "OK where Cancel sits";
    EXPECT_EQ(picture.pixel(301 + 3, 158 + 3), kSkinMsgBackground) << "no button at the OK place";
    EXPECT_GT(TextPixels(picture, QRect(403, 158, 92, 27)), 10) << "the OK text";
    EXPECT_GT(TextPixels(picture, QRect(12, 9, 100, 20)), 10) << "the caption";
    EXPECT_GT(TextPixels(picture, QRect(110, 98, 400, 20)), 30) << "the message beside the icon";
    EXPECT_EQ(TextPixels(picture, QRect(65, 60, 40, 20)), 0);
}

TEST(MsgDlgScreenshot, ANumberPromptShowsItsEditBoxAndTwoButtons) {
    CTestSkin skin;
    QTemporaryDir scratch;
    const QImage picture = Picture(kMsgModeNumber, PictureFolder(scratch) + "/number.png",
                                   [](CMsgDlg& open) { QTest::keyClicks(open.GetEditBox(), "1600"); });
    ASSERT_EQ(picture.size(), QSize(525, 200));
    EXPECT_EQ(picture.pixel(301 + 3, 158 + 3), kSkinButton) << "OK";
    EXPECT_EQ(picture.pixel(403 + 3, 158 + 3), kSkinButton) << "Cancel";
    EXPECT_EQ(picture.pixel(52, 112), kSkinMsgBackground) << "no icon on a prompt";
    EXPECT_GT(TextPixels(picture, QRect(65, 75, 400, 20)), 30) << "the prompt above the edit box";
    EXPECT_NE(picture.pixel(62 + 5, 100 + 12), kSkinMsgBackground) << "the edit box";
}

TEST(NoticeScreenshot, ShowsItsTextsInTheNoticeColourOnItsImage) {
    CTestSkin skin;
    QTemporaryDir scratch;
    CNotifyDlg notice;
    notice.SetPosition(50, 50);
    ASSERT_TRUE(notice.Create(nullptr));
    notice.ShowNotice(u"DPI-2", u"1600", {}, u"Mode 1");
    const QString file = PictureFolder(scratch) + "/notice.png";
    ASSERT_TRUE(notice.grab().save(file, "PNG"));
    const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(200, 200));
    EXPECT_EQ(picture.pixel(5, 100), kSkinNotice);
    // Red 0, green 157, blue 192, blended into the dark image at the glyphs' edges.
    const auto noticeText = [&](int nTop, int nHeight) {
        int nCount = 0;
        for (int y = nTop; y < nTop + nHeight; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                nCount += qBlue(pixel) > 150 && qGreen(pixel) > 120 && qRed(pixel) < 60;
            }
        }
        return nCount;
    };
    // Three rows of 66 pixels: title, value, footer.
    EXPECT_GT(noticeText(0, 66), 30);
    EXPECT_GT(noticeText(66, 66), noticeText(0, 66)) << "the value is drawn larger";
    EXPECT_GT(noticeText(133, 66), 30);
}

}  // namespace
}  // namespace pexon::test
