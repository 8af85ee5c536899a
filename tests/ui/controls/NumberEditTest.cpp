// CNumberEdit: what typing and pasting let in, the strict reading at commit, and the skin's
// field look, with real key events on the offscreen platform.
#include "ControlsTest.h"

#include "ui/controls/NumberEdit.h"
#include "ui/controls/Skin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <optional>

namespace pexon::test {
namespace {

class NumberEditTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        gVar.Txt_clr = 0xC8C8C8;
        gVar.LstBox_txt_clr_nr = 0x808080;
        edit = std::make_unique<CNumberEdit>(5, parent.get());
        edit->setGeometry(20, 20, 80, 22);
        edit->show();
        edit->setFocus();
    }
    void TearDown() override {
        edit.reset();
        ControlsTest::TearDown();
    }
    // A paste as the user makes it: the clipboard's text, then Ctrl+V in the box.
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<CNumberEdit> edit;
};

struct TypingCase {
    const char* typed;
    const char* shown;
};

TEST_F(NumberEditTest, OnlyDigitsGetInAsTyped) {
    const TypingCase cases[] = {
        {"123", "123"},
        {"12a3", "123"},           // a letter is refused, the digits around it stay
        {"-5", "5"},               // no sign
        {" 4 2", "42"},            // no blanks
        {"1.5", "15"},             // no separators
        {"1234567", "12345"},      // five digits, then nothing more
        {"x", ""},
    };
    for (const TypingCase& c : cases) {
        edit->clear();
        QTest::keyClicks(edit.get(), QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << "typed " << c.typed;
    }
    // Digits of other scripts are not the digits the number is read from.
    edit->clear();
    for (const QString text : {QStringLiteral("\u0663"), QStringLiteral("\uFF17")}) {
        QTest::sendKeyEvent(QTest::Click, edit.get(), Qt::Key_unknown, text, Qt::NoModifier);
    }
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(NumberEditTest, APasteIsTakenWholeOrRefusedWhole) {
    const TypingCase cases[] = {
        {"345", "12345"},  // digits that fit
        {"3456", "12"},    // one too many: not cut to fit
        {"3a", "12"},      // a letter inside
        {" 34", "12"},     // a blank copied along
        {"-3", "12"},
        {"", "12"},
    };
    for (const TypingCase& c : cases) {
        edit->setText(QStringLiteral("12"));
        edit->end(false);
        Paste(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << "pasted \"" << c.typed << '"';
    }
    // A paste over a selection replaces it when the result is a number of five digits.
    edit->setText(QStringLiteral("99999"));
    edit->selectAll();
    Paste(QStringLiteral("70000"));
    EXPECT_EQ(edit->text(), QStringLiteral("70000"));
}

struct ReadCase {
    const char* text;
    std::optional<std::uint32_t> value;
    const char* shownAfterCommit;
};

TEST_F(NumberEditTest, CommitReadsStrictly) {
    edit->SetRange(1, 65535);
    const ReadCase cases[] = {
        {"", std::nullopt, ""},
        {"0", std::nullopt, "0"},          // below the range
        {"1", 1u, "1"},
        {"007", 7u, "7"},                  // leading zeros are dropped at commit
        {"65535", 65535u, "65535"},
        {"65536", std::nullopt, "65536"},  // above the range: left for the user to fix
        {"123456", std::nullopt, "123456"},  // more digits than the box takes
        {"12a", std::nullopt, "12a"},
        {" 12", std::nullopt, " 12"},
        {"+12", std::nullopt, "+12"},
        {"\uFF11\uFF12", std::nullopt, "\uFF11\uFF12"},  // full-width digits
    };
    for (const ReadCase& c : cases) {
        // setText passes the typing rules, as a program-set text would.
        edit->setText(QString::fromUtf8(c.text));
        QSignalSpy committed(edit.get(), &CNumberEdit::Committed);
        EXPECT_EQ(edit->GetValue(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(edit->Commit(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownAfterCommit));
        ASSERT_EQ(committed.count(), c.value ? 1 : 0) << '"' << c.text << '"';
        if (c.value) EXPECT_EQ(committed.at(0).at(0).toUInt(), *c.value);
    }
}

TEST_F(NumberEditTest, EnterCommitsWhatWasTyped) {
    edit->SetRange(1, 100);
    QSignalSpy committed(edit.get(), &CNumberEdit::Committed);
    QTest::keyClicks(edit.get(), QStringLiteral("042"));
    QTest::keyClick(edit.get(), Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toUInt(), 42u);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));

    // Out of range: nothing is reported and the text stays for the user to correct.
    edit->clear();
    QTest::keyClicks(edit.get(), QStringLiteral("101"));
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("101"));
}

TEST(NumberText, TenDigitsReachTheLargestNumberAndNoFurther) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(ParseNumberText(u"4294967295", 10, 0, kMax), kMax);
    EXPECT_EQ(ParseNumberText(u"4294967296", 10, 0, kMax), std::nullopt);
    EXPECT_EQ(ParseNumberText(u"99999999999", 11, 0, kMax), std::nullopt);  // never more than ten
    EXPECT_EQ(ParseNumberText(u"5", 0, 0, kMax), std::nullopt);
}

TEST_F(NumberEditTest, RangeAndShownValues) {
    // The default range is every number the digits can write.
    EXPECT_EQ(edit->Min(), 0u);
    EXPECT_EQ(edit->Max(), 99999u);
    EXPECT_EQ(CNumberEdit(12).MaxDigits(), 10);
    EXPECT_EQ(CNumberEdit(10).Max(), std::numeric_limits<std::uint32_t>::max());
    edit->SetRange(9, 3);  // upside down: ignored
    EXPECT_EQ(edit->Max(), 99999u);

    EXPECT_TRUE(edit->SetValue(65535));
    EXPECT_EQ(edit->text(), QStringLiteral("65535"));
    EXPECT_FALSE(edit->SetValue(100000));
    EXPECT_EQ(edit->text(), QStringLiteral("65535"));
}

TEST_F(NumberEditTest, LooksLikeTheSkinsFields) {
    QLineEdit reference;
    CSkin::Instance().StyleField(reference);
    EXPECT_EQ(edit->styleSheet(), reference.styleSheet());
    EXPECT_EQ(edit->font(), CSkin::Instance().Font());
    EXPECT_FALSE(edit->hasFrame());
    // No white system box inside the frame (the rounded corners show what lies behind; the
    // text cursor of a focused box is left out).
    edit->clearFocus();
    const QImage shot = Shot(*edit);
    const QRect inside = shot.rect().adjusted(3, 3, -3, -3);
    int white = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) white += (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_EQ(white, 0);
}

}  // namespace
}  // namespace pexon::test
