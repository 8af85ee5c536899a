// The on-screen notice: where and how it appears, its one second at opacity 200 and the
// fade in 19 steps, driven tick by tick through its timers' messages instead of waiting.
#include "TestSkin.h"

#include "ui/framework/VxWnd.h"
#include "ui/main/NotifyDlg.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QTest>

#include <algorithm>
#include <vector>

namespace pexon::test {
namespace {

// Periods of the timers running on the notice, in milliseconds.
std::vector<int> RunningTimers(QObject& object) {
    std::vector<int> periods;
    // Lists the Qt timers registered for this object only. Each interval is in milliseconds.
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(&object)) {
        periods.push_back(timer.interval);
    }
    // Sorted, so that tests compare against a fixed list whatever order the dispatcher reports.
    std::sort(periods.begin(), periods.end());
    return periods;
}

// windowOpacity runs from 0 to 1. Scaling by 255 and rounding brings it back to the notice's 0 to
// 255 scale, so 200 / 255 comes back as 200.
int AppliedOpacity(const QWidget& window) { return qRound(window.windowOpacity() * 255); }

// Sends WM_TIMER with that timer's id straight to the notice, so each call advances one tick
// without waiting out the period.
void Tick(CNotifyDlg& notice, std::uintptr_t nTimer) { notice.SendMessage(WM_TIMER, nTimer, 0); }

class Notice : public testing::Test {
protected:
    void Open(SkinParts parts = {}) {
        // The skin must exist before Create, since the notice's size and shape come from its
        // image. That is 200 × 200 here, and 180 × 180 without the image.
        m_pSkin = std::make_unique<CTestSkin>(parts);
        m_notice.SetPosition(50, 50);
        ASSERT_TRUE(m_notice.Create(nullptr));
    }
    std::unique_ptr<CTestSkin> m_pSkin;
    // Declared after the skin, so the notice is destroyed first, while its skin still exists.
    CNotifyDlg m_notice;
};

TEST_F(Notice, IsMadeHiddenAtItsPositionInTheShapeOfItsImage) {
    Open();
    EXPECT_FALSE(m_notice.isVisible());
    EXPECT_EQ(m_notice.geometry(), QRect(50, 50, 200, 200));
    EXPECT_TRUE(m_notice.windowFlags() & Qt::WindowStaysOnTopHint);
    const QRegion shape = m_notice.mask();
    EXPECT_TRUE(shape.contains(QPoint(100, 100)));
    EXPECT_TRUE(shape.contains(QPoint(100, 0)));
    // Transparent pixels of the image, such as this corner, are left out of the window mask.
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the transparent corner is not part of the notice";
    EXPECT_FALSE(shape.contains(QPoint(199, 199)));
    // Create starts no timer; only ShowNotice does.
    EXPECT_TRUE(RunningTimers(m_notice).empty());
}

TEST_F(Notice, ShowsOneSecondAtOpacity200ThenFadesIn19Steps) {
    Open();
    m_notice.ShowNotice(u"DPI-2", u"1600", {}, u"Mode 1");
    EXPECT_TRUE(m_notice.isVisible());
    EXPECT_EQ(AppliedOpacity(m_notice), 200);
    EXPECT_EQ(m_notice.GetPhase(), CNotifyDlg::Phase::Shown);
    EXPECT_EQ(RunningTimers(m_notice), std::vector<int>{1000});

    Tick(m_notice, kNoticeDisplayTimer);
    EXPECT_EQ(m_notice.GetPhase(), CNotifyDlg::Phase::Fading);
    // The 1000 ms display timer is stopped, and the 20 ms fade timer takes its place.
    EXPECT_EQ(RunningTimers(m_notice), std::vector<int>{20}) << "the display timer gave way to the fade";

    std::vector<int> applied;
    int nSteps = 0;
    // The cap of 40 ends the loop even if the notice never hides.
    while (m_notice.isVisible() && nSteps < 40) {
        Tick(m_notice, kNoticeFadeTimer);
        applied.push_back(AppliedOpacity(m_notice));
        ++nSteps;
    }
    std::vector<int> expected;
    // 200, 190, and so on down to 20 make 19 values. The first fade tick still applies 200, and
    // the tick that applies 20 also hides the notice.
    for (int nOpacity = 200; nOpacity >= 20; nOpacity -= 10) {
        expected.push_back(nOpacity);
    }
    EXPECT_EQ(nSteps, 19);
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(m_notice.GetPhase(), CNotifyDlg::Phase::Hidden);
    EXPECT_TRUE(RunningTimers(m_notice).empty());
}

TEST_F(Notice, ANewNoticeDuringTheFadeStartsOver) {
    Open();
    m_notice.ShowNotice(u"DPI-1", u"800");
    Tick(m_notice, kNoticeDisplayTimer);
    for (int i = 0; i < 5; ++i) {
        Tick(m_notice, kNoticeFadeTimer);
    }
    // Five fade ticks step the stored opacity down by 10 each: 200 - 5 × 10 = 150.
    EXPECT_EQ(m_notice.GetOpacity(), 150);

    m_notice.ShowNotice(u"DPI-2", u"1600");
    EXPECT_EQ(m_notice.GetOpacity(), 200);
    EXPECT_EQ(AppliedOpacity(m_notice), 200);
    EXPECT_EQ(m_notice.GetPhase(), CNotifyDlg::Phase::Shown);
    // A new notice stops the fade, restores opacity 200 and restarts only the display timer.
    EXPECT_EQ(RunningTimers(m_notice), std::vector<int>{1000}) << "the fade stopped";
    EXPECT_EQ(m_notice.GetTitle(), u"DPI-2");
}

TEST_F(Notice, AClickHidesItBeforeItsTimeIsUp) {
    Open();
    m_notice.ShowNotice(u"DPI-3", u"3200");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_notice));
    // A click hides the notice at once and stops whichever timer was running.
    QTest::mouseClick(&m_notice, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(m_notice.isVisible());
    EXPECT_EQ(m_notice.GetPhase(), CNotifyDlg::Phase::Hidden);
    EXPECT_TRUE(RunningTimers(m_notice).empty());
}

TEST_F(Notice, TextsAreCutTo259Characters) {
    Open();
    const std::u16string longText(300, u'8');
    m_notice.ShowNotice(longText, longText, longText, longText);
    for (const std::u16string* pText :
         {&m_notice.GetTitle(), &m_notice.GetValue1(), &m_notice.GetValue2(), &m_notice.GetFooter()}) {
        // Each of the four texts is cut to its first 259 characters on its own.
        EXPECT_EQ(*pText, std::u16string(259, u'8'));
    }
}

TEST(NoticeWithoutImage, IsA180SquareCentredOnItsOwnerWithoutAShape) {
    CTestSkin skin(SkinParts{.bNoticeImage = false});
    CVxWnd owner;
    owner.setGeometry(200, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Without a position set, the notice is centred on the owner passed to Create.
    CNotifyDlg notice;  // no position: centred on the owner
    ASSERT_TRUE(notice.Create(&owner));
    EXPECT_EQ(notice.size(), QSize(180, 180));
    // (600 - 180) / 2 = 210, (400 - 180) / 2 = 110 from the owner's corner.
    EXPECT_EQ(notice.pos(), owner.mapToGlobal(QPoint(0, 0)) + QPoint(210, 110));
    // Without an image there is nothing to shape from, so the mask is empty and the whole square
    // shows.
    EXPECT_TRUE(notice.mask().isEmpty());
}

TEST(NoticeNotMade, ShowingItBeforeItIsMadeDoesNothing) {
    CTestSkin skin;
    CNotifyDlg notice;
    // Before Create there is no window to show, so the notice stays hidden and starts no timer.
    notice.ShowNotice(u"DPI-1", u"800");
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(notice.GetPhase(), CNotifyDlg::Phase::Hidden);
    EXPECT_TRUE(RunningTimers(notice).empty());
}

// The rows the texts are drawn in: the vertical extent of each text drawn alone.
class NoticeRows : public testing::Test {
protected:
    void SetUp() override {
        notice.SetPosition(50, 50);
        ASSERT_TRUE(notice.Create(nullptr));
    }
    // Top and bottom of the drawn pixels when the notice shows these texts.
    std::pair<int, int> Extent(std::u16string_view title, std::u16string_view value1,
                               std::u16string_view value2, std::u16string_view footer) {
        notice.ShowNotice(title, value1, value2, footer);
        const QImage picture = notice.grab().toImage();
        // Without the notice image only the texts are drawn, so any pixel that differs from the
        // corner pixel belongs to a text.
        const QRgb background = picture.pixel(0, 0);
        int nTop = picture.height();
        // If nothing is drawn, nTop stays above nBottom, and CentredIn rejects such an extent
        // through its first test.
        int nBottom = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != background) {
                    nTop = std::min(nTop, y);
                    nBottom = std::max(nBottom, y);
                }
            }
        }
        return {nTop, nBottom};
    }
    static bool CentredIn(std::pair<int, int> extent, int nRowTop, int nRowHeight) {
        const double fMiddle = (extent.first + extent.second) / 2.0;
        // The text must lie wholly inside its row, with its middle within 8 pixels of the row's
        // centre.
        return extent.second >= extent.first && extent.first >= nRowTop &&
               extent.second < nRowTop + nRowHeight && std::abs(fMiddle - (nRowTop + nRowHeight / 2.0)) <= 8;
    }

    // Declared before the notice, so it is built before SetUp calls Create and destroyed after the
    // notice.
    CTestSkin skin{SkinParts{.bNoticeImage = false}};  // nothing drawn but the texts
    CNotifyDlg notice;
};

TEST_F(NoticeRows, WithoutASecondValueThreeRowsOfAThird) {
    // 180 / 3 = 60 pixels a row.
    EXPECT_TRUE(CentredIn(Extent(u"DPI", {}, {}, {}), 0, 60));
    // The value takes the middle third, 60 to 120, and the footer the last third.
    EXPECT_TRUE(CentredIn(Extent({}, u"800", {}, {}), 60, 60));
    EXPECT_TRUE(CentredIn(Extent({}, {}, {}, u"Mode"), 120, 60));
}

TEST_F(NoticeRows, WithASecondValueFourRowsOfAQuarter) {
    // 180 / 4 = 45 pixels a row. A blank second value draws nothing but takes its row.
    EXPECT_TRUE(CentredIn(Extent(u"DPI", {}, u" ", {}), 0, 45));
    EXPECT_TRUE(CentredIn(Extent({}, u"800", u" ", {}), 45, 45));
    EXPECT_TRUE(CentredIn(Extent({}, {}, u"900", {}), 90, 45));
    EXPECT_TRUE(CentredIn(Extent({}, {}, u" ", u"Mode"), 135, 45));
}

}  // namespace
}  // namespace pexon::test
