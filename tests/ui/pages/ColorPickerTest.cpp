// The colour swatch, the colour panel and the preset picker, driven by real mouse and key
// events on the offscreen platform.
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/ColorPanelDlg.h"
#include "ui/pages/PickClrDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace pexon::test {
namespace {

// A program folder with the few skin images the pickers draw, made for the test.
class ColorPickerTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named by process id and test name, so parallel test processes
    // and earlier runs never share images. remove_all clears whatever an interrupted run left
    // behind before the folder is made again.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_program = fs::temp_directory_path() /
                    ("pexon-pick-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_program);
        fs::create_directories(m_program / "skins");
        // The background image, then the button and close images in their normal and hover states.
        // One test deletes msg_nr.png to see the preset picker give up without its background.
        WriteImage("msg_nr.png", QSize(525, 200), QColor(30, 30, 30));
        WriteImage("btn_nr.png", QSize(100, 24), QColor(60, 60, 60));
        WriteImage("btn_ov.png", QSize(100, 24), QColor(90, 90, 90));
        WriteImage("exit_nr.png", QSize(20, 15), QColor(60, 60, 60));
        WriteImage("exit_ov.png", QSize(20, 15), QColor(90, 90, 90));
        // The pickers load their skins from gVar.ProgramFolder, so it must point here before any
        // picker is built.
        gVar.ProgramFolder = m_program;
        // Every plain box a picker shows is recorded as "caption: text" instead of being shown.
        // Tests can then count warnings and compare them whole, as with "Warning: The maximum RGB
        // value is 255.".
        SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            m_boxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is cleared before the fixture goes. gVar is
        // reset to a default GlobalVars rather than to the values it had before SetUp.
        SetPlainBoxHandler({});
        gVar = GlobalVars{};
        fs::remove_all(m_program);
    }
    // Saves a plain ARGB image of one colour under skins/ with the given name; a failed save fails
    // the test.
    void WriteImage(const char* name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString((m_program / "skins" / name).string())));
    }

    fs::path m_program;
    std::vector<std::u16string> m_boxes;
};

// Runs `step` inside the modal loop of the next dialog that opens.
void WhenOpen(std::function<void(QWidget*)> step) {
    // The timer is queued before the dialog opens and fires on the first pass of that dialog's own
    // event loop. WhenOpen must therefore be called before the call that runs the dialog, and the
    // step runs exactly once.
    QTimer::singleShot(0, [step] {
        QWidget* pDialog = QApplication::activeModalWidget();
        // When no widget is reported as the active modal one, a visible top-level window titled
        // "VXTopWindow" is taken instead; if several match, the last one found wins.
        if (!pDialog) {
            for (QWidget* pTop : QApplication::topLevelWidgets()) {
                if (pTop->isVisible() && pTop->windowTitle() == "VXTopWindow") pDialog = pTop;
            }
        }
        ASSERT_NE(pDialog, nullptr) << "no picker opened";
        step(pDialog);
    });
}

void TypeInto(QLineEdit* pField, const QString& text) {
    // Select-all plus Backspace empties the field through a key event, so its handlers see it
    // empty before the new text arrives key by key. Each key is then checked on its own, which is
    // how typing "256" stops at "25".
    pField->selectAll();
    QTest::keyClick(pField, Qt::Key_Backspace);
    QTest::keyClicks(pField, text);
}

QPoint Centre(const QRect& rc) { return rc.center(); }

// ParseRgbField only reads: "256" comes back as 256, since refusing values above 255 is left to
// the panel, tested below. A leading '-' is not a digit, so "-5" reads as 0.
TEST(RgbField, ReadsLeadingDigitsAndCountsAnythingElseAsZero) {
    const struct {
        std::u16string_view text;
        unsigned value;
    } cases[] = {
        {u"", 0}, {u"abc", 0}, {u"0", 0}, {u"12", 12}, {u"255", 255}, {u"256", 256},
        {u"12abc", 12}, {u"-5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRgbField(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    // A number too long for any integer stays too large instead of wrapping into range.
    EXPECT_GT(ParseRgbField(u"99999999999999999999999999"), 255u);
    EXPECT_GT(ParseRgbField(u"4294967552"), 255u);  // 2^32 + 256
}

TEST_F(ColorPickerTest, ClickingThePaletteAndTheBarPicksTheColourDrawnThere) {
    CColorPanelDlg panel;
    panel.SetColor(0x123456);
    ColorRef afterRed = 0, afterBlue = 0, afterYellow = 0;
    QString fieldsAfterRed;
    WhenOpen([&](QWidget* pDialog) {
        EXPECT_EQ(pDialog->size(), QSize(385, 265));
        // 0x123456 keeps red in its low byte, 0x56, which is 86 in the field.
        EXPECT_EQ(panel.Field(IDC_EDIT_R)->text(), "86") << "the fields start with the colour";
        // Row 3, column 2 of the palette is pure red (0xFFFF0000).
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, Centre(CColorPanelDlg::PaletteCell(2, 1)));
        // The colour is read right after the click, while the panel is still open.
        afterRed = panel.GetColor();
        fieldsAfterRed = panel.Field(IDC_EDIT_R)->text() + "," + panel.Field(IDC_EDIT_G)->text() + "," +
                         panel.Field(IDC_EDIT_B)->text();
        // The bar starts at blue (0xFF0000FF) on its left edge...
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, QPoint(30, 200));
        afterBlue = panel.GetColor();
        // ...and is yellow at 60 % of its width (x = 30 + 138).
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, QPoint(168, 200));
        afterYellow = panel.GetColor();
        // A release beside the palette does nothing.
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, QPoint(25, 30));
        EXPECT_EQ(panel.GetColor(), afterYellow);
        // Ending with Cancel lets DoModal return, and the values caught inside are checked after
        // it.
        panel.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(panel.DoModal(), IDCANCEL);
    // The palette's 0xFFFF0000 is written as alpha, red, green, blue, while ColorRef keeps red in
    // the low byte, so pure red reads back as 0x0000FF.
    EXPECT_EQ(afterRed, 0x0000FFu);
    EXPECT_EQ(fieldsAfterRed, "255,0,0");
    // The first pixel of the bar is blue, blended a little towards the next stop.
    EXPECT_LE(RedOf(afterBlue), 3);
    EXPECT_EQ(GreenOf(afterBlue), 0);
    EXPECT_GE(BlueOf(afterBlue), 252);
    EXPECT_GE(RedOf(afterYellow), 250);
    EXPECT_GE(GreenOf(afterYellow), 250);
    EXPECT_LE(BlueOf(afterYellow), 5);
    // None of the clicks above showed a warning.
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ColorPickerTest, ThePreviewShowsTheCurrentColour) {
    CColorPanelDlg panel;
    panel.SetColor(0x30C060);
    const QImage image = panel.Render();
    const QRect preview = CColorPanelDlg::PreviewSquare();
    EXPECT_EQ(image.pixelColor(preview.center()), QColor(0x60, 0xC0, 0x30));
    EXPECT_EQ(image.pixelColor(preview.topLeft()), QColor(0xC8, 0xC8, 0xC8)) << "outline";
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x3A, 0x3A, 0x3A)) << "frame";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x0F, 0x0F, 0x0F)) << "background";
    // Last palette cell, 0xFF800080.
    EXPECT_EQ(image.pixelColor(CColorPanelDlg::PaletteCell(4, 7).center()), QColor(0x80, 0x00, 0x80));
}

TEST_F(ColorPickerTest, TypingSetsTheColourAndAValueAbove255IsRefused) {
    CColorPanelDlg panel;
    ColorRef typed = 0, afterLetters = 0, afterTooLarge = 0;
    // Starting values that no run leaves in place, so a step that never ran fails the checks
    // below.
    size_t nBoxesAfterTyping = 99;
    std::intptr_t nFirstOk = -1;
    WhenOpen([&](QWidget*) {
        TypeInto(panel.Field(IDC_EDIT_R), "10");
        TypeInto(panel.Field(IDC_EDIT_G), "20");
        TypeInto(panel.Field(IDC_EDIT_B), "30");
        typed = panel.GetColor();
        nBoxesAfterTyping = m_boxes.size();
        TypeInto(panel.Field(IDC_EDIT_G), "xy");
        afterLetters = panel.GetColor();
        TypeInto(panel.Field(IDC_EDIT_B), "256");
        afterTooLarge = panel.GetColor();
        // OK with the value still too large keeps the panel open.
        panel.SendMessage(WM_COMMAND, IDOK, 0);
        // 0 means the modal loop still runs after the first OK. The second OK, sent with blue at
        // 40, then ends it with IDOK.
        nFirstOk = panel.IsModalRunning() ? 0 : 1;
        TypeInto(panel.Field(IDC_EDIT_B), "40");
        panel.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(panel.DoModal(), IDOK);
    // R = 10 is 0x0A in the low byte, G = 20 is 0x14 and B = 30 is 0x1E in the high byte, giving
    // 0x1E140A.
    EXPECT_EQ(typed, 0x1E140Au);
    EXPECT_EQ(nBoxesAfterTyping, 0u);
    EXPECT_EQ(afterLetters, 0x1E000Au) << "letters count as 0";
    // Typing "256" goes through "2" and "25", both valid; the third key is refused.
    EXPECT_EQ(afterTooLarge, 0x19000Au) << "256 leaves the colour as \"25\" made it";
    EXPECT_EQ(nFirstOk, 0);
    ASSERT_EQ(m_boxes.size(), 2u) << "one for typing 256, one for OK";
    EXPECT_EQ(m_boxes[0], u"Warning: The maximum RGB value is 255.");
    // Blue 40 is 0x28, giving 0x28000A, with green still 0 from the letters.
    EXPECT_EQ(panel.GetColor(), 0x28000Au);
}

TEST_F(ColorPickerTest, ASingleClickOnlyReportsTheReleaseInDoubleClickMode) {
    CRecordingWnd parent;
    parent.resize(200, 100);
    CColorBtnDlg swatch(&parent);
    swatch.setGeometry(10, 10, 28, 28);
    swatch.SetIndex(4);
    parent.show();
    bool bOpened = false;
    // The zero-delay timer notes whether a modal window is up when events are next processed; a
    // single click must not open a picker.
    QTimer::singleShot(0, [&] { bOpened = QApplication::activeModalWidget() != nullptr; });
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
    // The swatch is selected between the clicks, so the two releases report different wParam
    // values.
    swatch.SetSelected(true);
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
    QApplication::processEvents();
    EXPECT_FALSE(bOpened);
    const auto released = parent.Messages(WM_COLOR_BTN_RELEASED);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].wParam, 1u) << "not selected";
    // lParam carries the index given by SetIndex.
    EXPECT_EQ(released[0].lParam, 4);
    EXPECT_EQ(released[1].wParam, 0u) << "selected";
    EXPECT_TRUE(parent.Messages(WM_COLOR_PICKED).empty());
}

TEST_F(ColorPickerTest, ADoubleClickOpensThePanelAndOkReportsThePickedColour) {
    CRecordingWnd parent;
    parent.resize(200, 100);
    CColorBtnDlg swatch(&parent);
    swatch.setGeometry(10, 10, 28, 28);
    swatch.SetIndex(2);
    parent.show();
    ColorRef opened = 0;
    WhenOpen([&](QWidget* pDialog) {
        // A double click opens the full panel here, so the dialog is cast to CColorPanelDlg.
        auto* pPanel = static_cast<CColorPanelDlg*>(pDialog);
        opened = pPanel->GetColor();
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, Centre(CColorPanelDlg::PaletteCell(3, 4)));  // 0xFF00C000
        pPanel->SendMessage(WM_COMMAND, IDOK, 0);
    });
    QTest::mouseDClick(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
    QApplication::processEvents();
    EXPECT_EQ(opened, 0x00FF00u) << "the panel opens with the swatch's colour";
    // The palette's 0xFF00C000 has green in the middle byte, and ColorRef keeps green there too,
    // so the swatch reads 0x00C000. WM_COLOR_PICKED carries that colour in wParam and the swatch's
    // index in lParam.
    EXPECT_EQ(swatch.GetColor(), 0x00C000u);
    const auto picked = parent.Messages(WM_COLOR_PICKED);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].wParam, 0x00C000u);
    EXPECT_EQ(picked[0].lParam, 2);
}

TEST_F(ColorPickerTest, CancellingLeavesTheSwatchAsItWas) {
    CRecordingWnd parent;
    parent.resize(200, 100);
    CColorBtnDlg swatch(&parent);
    swatch.setGeometry(10, 10, 28, 28);
    swatch.SetColor(0x112233);
    parent.show();
    WhenOpen([&](QWidget* pDialog) {
        // A cell is chosen first, so an unchanged swatch afterwards shows that WM_CLOSE dropped
        // the colour picked inside.
        QTest::mouseClick(pDialog, Qt::LeftButton, {}, Centre(CColorPanelDlg::PaletteCell(0, 0)));
        static_cast<CVxWnd*>(pDialog)->SendMessage(WM_CLOSE, 0, 0);
    });
    // OpenPicker returns false when the picker ends any way but OK.
    EXPECT_FALSE(swatch.OpenPicker());
    QApplication::processEvents();
    EXPECT_EQ(swatch.GetColor(), 0x112233u);
    EXPECT_TRUE(parent.Messages(WM_COLOR_PICKED).empty());
}

// Every way out of either picker but OK leaves the swatch as it was and reports nothing, even
// after a colour was chosen inside: the Cancel button, the close button and Escape (on the
// panel from inside a field, where the user types).
TEST_F(ColorPickerTest, CancelTheCloseButtonAndEscapeLeaveEitherPickerWithoutAChange) {
    enum class Leave { Cancel, Close, Escape };
    struct Case {
        bool bPanel;
        Leave leave;
    };
    // Three ways out for each of the two pickers: the full panel (bPanel true) and the preset row.
    const Case cases[] = {{true, Leave::Cancel},  {true, Leave::Close},  {true, Leave::Escape},
                          {false, Leave::Cancel}, {false, Leave::Close}, {false, Leave::Escape}};
    for (const Case& c : cases) {
        // int(c.leave) prints 0, 1 or 2 for Cancel, Close and Escape.
        SCOPED_TRACE(testing::Message() << (c.bPanel ? "panel " : "presets ") << int(c.leave));
        CRecordingWnd parent;
        parent.resize(200, 100);
        CColorBtnDlg swatch(&parent);
        swatch.setGeometry(10, 10, 28, 28);
        // SetFullPanel chooses which of the two pickers the swatch opens.
        swatch.SetFullPanel(c.bPanel);
        swatch.SetColor(0x112233);
        parent.show();
        bool bStillOpen = false;
        WhenOpen([&](QWidget* pDialog) {
            auto* pWnd = static_cast<CVxWnd*>(pDialog);
            if (c.bPanel) {
                // A colour is chosen inside first, so an unchanged swatch afterwards shows that
                // the way out dropped it.
                QTest::mouseClick(pDialog, Qt::LeftButton, {}, Centre(CColorPanelDlg::PaletteCell(2, 4)));
            } else {
                QTest::mouseClick(static_cast<CPickClrDlg*>(pDialog)->Swatch(3), Qt::LeftButton, {}, QPoint(14, 14));
            }
            QApplication::processEvents();
            // The close button has a different id in each picker.
            const int nClose = c.bPanel ? IDC_COLORPANEL_CLOSE : IDC_PICKCLR_CLOSE;
            QWidget* pButton = c.leave == Leave::Cancel  ? pWnd->GetDlgItem(int(IDCANCEL))
                               : c.leave == Leave::Close ? pWnd->GetDlgItem(nClose)
                                                         : nullptr;
            if (c.leave == Leave::Escape) {
                QWidget* pTarget = c.bPanel ? static_cast<QWidget*>(static_cast<CColorPanelDlg*>(pDialog)->Field(IDC_EDIT_G))
                                            : pDialog;
                pTarget->setFocus();
                QTest::keyClick(pTarget, Qt::Key_Escape);
            } else if (!pButton || !pButton->isVisible()) {
                ADD_FAILURE() << "the button is not shown";
            } else {
                QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(5, 5));
            }
            // A button's command arrives once this step has returned. A picker the way out
            // did not close is ended with OK, and the checks below see the colour taken.
            QTimer::singleShot(1000, [pOpen = QPointer<CVxDialog>(static_cast<CVxDialog*>(pDialog)), &bStillOpen] {
                // The QPointer turns null once the dialog object is destroyed. After a picker that
                // did close, the late timer therefore touches nothing, bStillOpen included.
                if (!pOpen) return;
                bStillOpen = true;
                pOpen->EndDialog(IDOK);
            });
        });
        EXPECT_FALSE(swatch.OpenPicker());
        QApplication::processEvents();
        EXPECT_FALSE(bStillOpen) << "the picker stayed open";
        EXPECT_EQ(swatch.GetColor(), 0x112233u);
        EXPECT_TRUE(parent.Messages(WM_COLOR_PICKED).empty());
    }
}

TEST_F(ColorPickerTest, APressOpensThePresetsAndTellsTheNotifyWindowAroundIt) {
    CRecordingWnd parent;
    parent.resize(200, 100);
    CRecordingWnd notify;
    CColorBtnDlg swatch(&parent);
    swatch.setGeometry(10, 10, 28, 28);
    // With kOpenOnPress, a press and release opens the picker. SetFullPanel(false) makes it the
    // preset row rather than the panel.
    swatch.SetOpenMode(CColorBtnDlg::kOpenOnPress);
    swatch.SetFullPanel(false);
    swatch.SetNotifyWindow(notify.GetSafeHwnd());
    swatch.SetColor(0x0000FF);  // red: the first preset comes up selected
    parent.show();
    size_t nActiveWhileOpen = 0;
    bool bFirstSelected = false;
    WhenOpen([&](QWidget* pDialog) {
        auto* pPicker = static_cast<CPickClrDlg*>(pDialog);
        // Counted while the picker is open, so a count of 1 shows the notify window heard wParam 1
        // before the picker appeared. The second message, wParam 0, follows once it closes.
        nActiveWhileOpen = notify.Messages(WM_COLOR_PICKER_ACTIVE).size();
        bFirstSelected = pPicker->Swatch(0)->IsSelected();
        // The fourth preset is 0xFFFF00 (blue and green: cyan); clicking it selects it alone.
        QTest::mouseClick(pPicker->Swatch(3), Qt::LeftButton, {}, QPoint(14, 14));
        QApplication::processEvents();
        EXPECT_FALSE(pPicker->Swatch(0)->IsSelected());
        EXPECT_TRUE(pPicker->Swatch(3)->IsSelected());
        // The OK button sits at (315, 150).
        QWidget* pOk = pDialog->childAt(QPoint(320, 160));
        if (!pOk) {
            ADD_FAILURE() << "no OK button";
            // Ending with Cancel lets DoModal return, so a missing button cannot leave the test
            // blocked in the modal loop.
            pPicker->EndDialog(IDCANCEL);
            return;
        }
        QTest::mouseClick(pOk, Qt::LeftButton, {}, QPoint(5, 5));
    });
    QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
    QApplication::processEvents();
    EXPECT_TRUE(bFirstSelected);
    EXPECT_EQ(nActiveWhileOpen, 1u);
    const auto active = notify.Messages(WM_COLOR_PICKER_ACTIVE);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].wParam, 1u);
    EXPECT_EQ(active[1].wParam, 0u);
    EXPECT_EQ(swatch.GetColor(), 0xFFFF00u);
    ASSERT_EQ(parent.Messages(WM_COLOR_PICKED).size(), 1u);
    EXPECT_EQ(parent.Messages(WM_COLOR_PICKED)[0].wParam, 0xFFFF00u);
}

TEST_F(ColorPickerTest, ThePresetsOpenWithTheSwatchsOwnColourSelected) {
    struct Case {
        ColorRef shown;
        int nSelected;  // -1: no preset has the colour
    };
    // 0x00FF00 and 0xFFFFFF match presets 2 and 6. 0x123456 matches none, and then no preset may
    // be selected.
    for (const Case& c : {Case{0x00FF00, 2}, Case{0xFFFFFF, 6}, Case{0x123456, -1}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.shown);
        CRecordingWnd parent;
        parent.resize(200, 100);
        CColorBtnDlg swatch(&parent);
        swatch.setGeometry(10, 10, 28, 28);
        swatch.SetOpenMode(CColorBtnDlg::kOpenOnPress);
        swatch.SetFullPanel(false);
        swatch.SetColor(c.shown);
        parent.show();
        std::vector<int> selected;
        WhenOpen([&](QWidget* pDialog) {
            auto* pPicker = static_cast<CPickClrDlg*>(pDialog);
            for (int i = 0; i < CPickClrDlg::kPresets; ++i) {
                if (pPicker->Swatch(i)->IsSelected()) selected.push_back(i);
            }
            // OK is sent without clicking any preset, so the colour must stay as shown even when
            // nothing was selected.
            pPicker->SendMessage(WM_COMMAND, IDOK, 0);
        });
        QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
        QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(14, 14));
        QApplication::processEvents();
        EXPECT_EQ(selected, c.nSelected < 0 ? std::vector<int>{} : std::vector<int>{c.nSelected});
        EXPECT_EQ(swatch.GetColor(), c.shown) << "OK on what was shown changes nothing";
    }
}

TEST_F(ColorPickerTest, ThePresetPickerWithoutItsBackgroundClosesAtOnce) {
    // With the background image gone, DoModal returns IDCANCEL without running a loop, so no
    // WhenOpen step is needed to close it.
    fs::remove(m_program / "skins" / "msg_nr.png");
    CPickClrDlg picker;
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    // The picker keeps its starting colour, 0x0000FF, which the press test calls red, the first
    // preset.
    EXPECT_EQ(picker.GetColor(), 0x0000FFu);
}

TEST_F(ColorPickerTest, TheSwatchDrawsFrameColourOutlineAndStroke) {
    CRecordingWnd parent;
    parent.resize(100, 100);
    CColorBtnDlg swatch(&parent);
    swatch.setGeometry(0, 0, 28, 28);
    swatch.SetColor(0x0080FF);  // orange: red 0xFF, green 0x80
    parent.show();
    QImage image = swatch.grab().toImage();
    // At (1, 1) the frame's dark background shows. The colour fill starts 3 pixels in, so (3, 3)
    // is its first pixel.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0x12, 0x12, 0x12)) << "framed background";
    EXPECT_EQ(image.pixelColor(14, 14), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0xFF, 0x80, 0x00)) << "inset by 3";

    swatch.SetSelected(true);
    image = swatch.grab().toImage();
    // When selected, the outline takes the edge pixels: the corner, and midway down the right side
    // at x 27 of the 28-wide swatch.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x96, 0x96, 0x96));
    EXPECT_EQ(image.pixelColor(27, 14), QColor(0x96, 0x96, 0x96));

    swatch.SetSelected(false);
    swatch.SetNoColorStroke(true);
    image = swatch.grab().toImage();
    // With the no-colour stroke, a red diagonal crosses near the centre and the rest stays the
    // framed background, with no colour fill.
    EXPECT_EQ(image.pixelColor(14, 13), QColor(0xFF, 0x00, 0x00)) << "the diagonal";
    EXPECT_EQ(image.pixelColor(14, 20), QColor(0x12, 0x12, 0x12)) << "no colour fill";

    swatch.SetNoColorStroke(false);
    swatch.SetFramed(false);
    image = swatch.grab().toImage();
    // Without the frame, the colour reaches the corner pixel.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0xFF, 0x80, 0x00));
}

}  // namespace
}  // namespace pexon::test
