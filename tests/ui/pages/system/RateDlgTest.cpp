// The rate page: the rates the sensor offers, a choice reaching the profile's current key
// mode (and the mouse with ApplyNow), the profile shown again, and that only an offered rate
// the user chose is ever written.
#include "ui/pages/system/RateDlg.h"

#include "PopPageFixture.h"
#include "ui/controls/ComboBtn.h"
#include "ui/framework/MessageParams.h"

#include <cstring>

#include <QApplication>

namespace pexon::test {
namespace {

using Texts = std::vector<std::u16string>;

// Collects the selector's item names in list order, taken from Items(0).
Texts ItemTexts(const CComboBtn& combo) {
    Texts texts;
    for (const CComboBtn::Item& item : combo.Items(0)) texts.push_back(item.name);
    return texts;
}

class RateDlgTest : public PopPageTest {
protected:
    // Opens the drop-down with a real click and clicks its item nIndex.
    void Choose(CRateDlg& page, int nIndex) {
        CComboBtn* pCombo = page.RateSelector();
        // x = 20 at half height lies on the button, and the click must leave the drop-down as the
        // active popup.
        ClickAt(pCombo, QPoint(20, pCombo->height() / 2));
        QWidget* pMenu = QApplication::activePopupWidget();
        ASSERT_NE(pMenu, nullptr);
        // Row nIndex begins kDropItemHeight * nIndex pixels down the menu, and 12 more aims into
        // that row; the move comes first so the item is under the pointer when clicked.
        const QPoint at(30, CComboBtn::kDropItemHeight * nIndex + 12);
        QTest::mouseMove(pMenu->windowHandle(), at);
        QTest::mouseClick(pMenu->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
};

TEST_F(RateDlgTest, OffersTheSensorsRatesAsHertzAndStartsOnItsDefault) {
    auto page = MakePage<CRateDlg>();
    CComboBtn* pCombo = page->RateSelector();
    ASSERT_NE(pCombo, nullptr);
    // Each non-zero code becomes one item in array order, shown as its hex digits plus Hz: 0x125
    // gives 125Hz.
    EXPECT_EQ(ItemTexts(*pCombo), (Texts{u"125Hz", u"250Hz", u"500Hz", u"1000Hz"}));
    // Before any LoadProfile, the selection is defaultRate[0], which is 0x1000.
    EXPECT_EQ(pCombo->GetSelectedValue(), 0x1000u);
    EXPECT_EQ(pCombo->GetText(), u"1000Hz");
    EXPECT_EQ(page->geometry().size(), QSize(245, 124));
    EXPECT_EQ(pCombo->geometry().topLeft(), QPoint(30, 60));

    // Codes of 0 are no rates.
    sensor.rateCode[1] = 0;
    // Left with 0x125 and 0x500, a fresh page lists two items and starts on the new default,
    // 0x500.
    sensor.rateCode[3] = 0;
    sensor.defaultRate[0] = 0x500;
    auto sparse = MakePage<CRateDlg>();
    EXPECT_EQ(ItemTexts(*sparse->RateSelector()), (Texts{u"125Hz", u"500Hz"}));
    EXPECT_EQ(sparse->RateSelector()->GetText(), u"500Hz");
}

TEST_F(RateDlgTest, AChoiceGoesToTheCurrentKeyModeAndToTheMouseWithApplyNow) {
    // Key mode 1 means only rate[1] may change; the other two entries check that nothing else is
    // written.
    host.profile.ms.curKeyMode = 1;
    host.profile.ms.rate[0] = host.profile.ms.rate[1] = host.profile.ms.rate[2] = 0x1000;
    auto page = MakePage<CRateDlg>();
    page->LoadProfile();

    Choose(*page, 2);  // 500Hz
    EXPECT_EQ(host.profile.ms.rate[1], 0x500u);
    EXPECT_EQ(host.profile.ms.rate[0], 0x1000u);
    EXPECT_EQ(host.profile.ms.rate[2], 0x1000u);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].family, DeviceFamily::Mouse);
    EXPECT_EQ(host.requests[0].flags, APPLY_GENERAL);
    EXPECT_EQ(host.requests[0].profile.ms.rate[1], 0x500u) << "stored before the apply was asked";

    // Without ApplyNow the choice waits in the profile for the next Apply.
    host.applyNow = false;
    Choose(*page, 0);  // 125Hz
    EXPECT_EQ(host.profile.ms.rate[1], 0x125u);
    // There is still one request: the second choice was stored but not sent.
    EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(RateDlgTest, ShowsTheRateOfTheProfilesKeyMode) {
    host.profile.ms.rate[0] = 0x125;
    host.profile.ms.rate[1] = 0x250;
    host.profile.ms.rate[2] = 0x1000;
    auto page = MakePage<CRateDlg>();
    // For each key mode from 0 to 2, LoadProfile shows that mode's own rate entry.
    for (const auto& [nMode, text] : {std::pair{0u, u"125Hz"}, {1u, u"250Hz"}, {2u, u"1000Hz"}}) {
        host.profile.ms.curKeyMode = nMode;
        page->LoadProfile();
        EXPECT_EQ(page->RateSelector()->GetText(), text) << nMode;
    }
    // Showing them changed nothing.
    EXPECT_EQ(host.profile.ms.curKeyMode, 2u);
    EXPECT_TRUE(host.edits.empty());
}

TEST_F(RateDlgTest, ARateTheSensorDoesNotOfferIsKeptAndNeverOverwrittenByAnother) {
    host.profile.ms.rate[0] = 0x500;
    auto page = MakePage<CRateDlg>();
    page->LoadProfile();
    ASSERT_EQ(page->RateSelector()->GetText(), u"500Hz");

    // 0x2000 is none of the sensor's codes, so no item matches: the index is -1, the text is
    // empty, and the profile value stays as it was.
    host.profile.ms.rate[0] = 0x2000;  // written by another program or another sensor
    page->LoadProfile();
    EXPECT_EQ(page->RateSelector()->GetSelectedIndex(), -1);
    EXPECT_EQ(page->RateSelector()->GetText(), u"") << "the earlier 500Hz is not shown as the profile's";
    EXPECT_EQ(host.profile.ms.rate[0], 0x2000u);

    // A real choice then writes.
    Choose(*page, 1);
    // Item 1 is 0x250, which replaces the unoffered 0x2000.
    EXPECT_EQ(host.profile.ms.rate[0], 0x250u);
}

TEST_F(RateDlgTest, WithoutOfferedRatesNothingIsWritten) {
    // With all four codes zero the selector is empty, so a click opens no popup and sends no
    // request.
    sensor.rateCode[0] = sensor.rateCode[1] = sensor.rateCode[2] = sensor.rateCode[3] = 0;
    host.profile.ms.rate[0] = 0x1000;
    auto page = MakePage<CRateDlg>();
    page->LoadProfile();
    EXPECT_TRUE(page->RateSelector()->Items(0).empty());
    EXPECT_EQ(host.profile.ms.rate[0], 0x1000u) << "an empty selector never writes its -1";
    ClickAt(page->RateSelector(), QPoint(20, 10));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(RateDlgTest, AKeyModeBeyondTheLastIsTakenAsTheLast) {
    // The fixture's sensor has modeCount 3, so key mode 7 reads rate[2], the last entry.
    host.profile.ms.curKeyMode = 7;
    host.profile.ms.rate[2] = 0x250;
    host.profile.ms.curLedMode = 5;  // the field after the rates
    auto page = MakePage<CRateDlg>();
    page->LoadProfile();
    EXPECT_EQ(host.profile.ms.curKeyMode, 7u) << "showing a profile never writes it";
    EXPECT_EQ(page->RateSelector()->GetText(), u"250Hz");

    host.profile.ms.curKeyMode = 0xFFFFFFFF;  // a profile imported after this page showed
    // Item 3 is 0x1000; it lands in rate[2], curLedMode keeps 5, and curKeyMode is not corrected.
    Choose(*page, 3);
    EXPECT_EQ(host.profile.ms.rate[2], 0x1000u);
    EXPECT_EQ(host.profile.ms.curLedMode, 5u);
    EXPECT_EQ(host.profile.ms.curKeyMode, 0xFFFFFFFFu);

    // The blank record before profiles are loaded is left alone.
    CTestPageHost blankHost;
    // profileId 0 marks the record as blank, and LoadProfile must then leave even the out-of-range
    // key mode 9 as it is.
    blankHost.profile.profileId = 0;
    blankHost.profile.ms.curKeyMode = 9;
    CRateDlg blank(blankHost, main.get());
    blank.Create();
    blank.LoadProfile();
    EXPECT_EQ(blankHost.profile.ms.curKeyMode, 9u);
}

TEST(RateTextTest, TheCodesHexDigitsReadAsHertz) {
    // The code's hex digits are printed as decimal digits, so 0x8000 gives 8000Hz, not 32768Hz.
    EXPECT_EQ(RateText(0x1000), u"1000Hz");
    EXPECT_EQ(RateText(0x500), u"500Hz");
    EXPECT_EQ(RateText(0x125), u"125Hz");
    EXPECT_EQ(RateText(0x8000), u"8000Hz");
}

TEST_F(RateDlgTest, Screenshot) {
    auto page = MakePage<CRateDlg>();
    const QImage picture = ShotOf(*page);
    // This is the same size as the page geometry checked in the first test.
    EXPECT_EQ(picture.size(), QSize(245, 124));
    EXPECT_GT(LightPixels(picture, QRect(30, 32, 200, 24)), 30) << "tc_ms6 above the selector";
    // The selector at (30, 60) must show at least half of combo_nr.png.
    EXPECT_GT(ShownFraction(picture, CSkin::Instance().Image(u"combo_nr.png"), QPoint(30, 60)), 0.5);
    KeepScreenshot(picture, "rate_page");
}

}  // namespace
}  // namespace pexon::test
