// Real key events delivered to windows: the messages and codes that arrive, and the
// pre-translation that lets a window see its controls' keys first.
#include "RecordingWnd.h"

#include "ui/framework/KeyMapping.h"
#include "ui/framework/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <set>
#include <tuple>
#include <vector>

namespace pexon::test {
namespace {

using Codes = std::vector<std::tuple<std::uint32_t, std::uintptr_t>>;

// Keeps only plain and system key presses and releases, each with its wParam, in arrival order;
// every other recorded message is dropped so that it cannot change the comparisons.
Codes KeyCodes(const std::vector<Received>& received) {
    Codes codes;
    for (const Received& r : received) {
        if (r.msg == WM_KEYDOWN || r.msg == WM_KEYUP || r.msg == WM_SYSKEYDOWN || r.msg == WM_SYSKEYUP) {
            codes.emplace_back(r.msg, r.wParam);
        }
    }
    return codes;
}

TEST(KeyEvents, TypedKeysArriveAsKeyMessagesWithVirtualKeyCodes) {
    CRecordingWnd window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Each keyClick gives a press and then a release, so four keys give eight entries, and a
    // letter arrives as its uppercase character code.
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(KeyCodes(window.received),
              (Codes{{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYUP, VK_ESCAPE},
                     {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}}));
    // received is indexed raw here, not through KeyCodes, so these two checks rely on the press
    // and release of A being the first two messages the window recorded.
    ASSERT_GE(window.received.size(), 2u);
    EXPECT_EQ(std::uint64_t(window.received[0].lParam), 0x001E0001u);
    EXPECT_EQ(std::uint64_t(window.received[1].lParam), 0xC01E0001u);

    // Alt held: system keys, from the Alt press to its release.
    window.received.clear();
    // With Alt held, every message is a system key message, the Alt press and release included.
    // The modifier wraps the key: it is pressed before A and released after it.
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(KeyCodes(window.received),
              (Codes{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'A'}, {WM_SYSKEYUP, 'A'}, {WM_SYSKEYUP, VK_MENU}}));

    window.received.clear();
    // Without Alt the modifiers come as plain key messages. Shift goes down before Control, and
    // the releases come in the reverse order.
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(KeyCodes(window.received),
              (Codes{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'},
                     {WM_KEYUP, VK_CONTROL}, {WM_KEYUP, VK_SHIFT}}));
}

TEST(KeyEvents, RightHandModifiersFromTheKeyboardAreToldApart) {
    CRecordingWnd window;
    // The events are built by hand so that each one carries a native scan code. The two Shift
    // presses share a Qt key and differ only in that code.
    const std::uint32_t kRightCtrl = 97 + 8;
    const std::uint32_t kRightShift = 54 + 8;
    const std::uint32_t kLeftShift = 42 + 8;
    for (const auto& [nQtKey, nScan] : {std::pair{Qt::Key_Control, kRightCtrl},
                                        std::pair{Qt::Key_Shift, kRightShift},
                                        std::pair{Qt::Key_Shift, kLeftShift}}) {
        QKeyEvent press(QEvent::KeyPress, nQtKey, Qt::NoModifier, nScan, 0, 0);
        QApplication::sendEvent(&window, &press);
    }
    std::vector<std::uint32_t> captured;
    // CapturedKeyCode gets only the message's wParam and lParam, yet it must give VK_RSHIFT for
    // one Shift press and VK_SHIFT for the other.
    for (const Received& r : window.Messages(WM_KEYDOWN)) captured.push_back(CapturedKeyCode(r.wParam, r.lParam));
    EXPECT_EQ(captured, (std::vector<std::uint32_t>{VK_RCONTROL, VK_RSHIFT, VK_SHIFT}));

    // A held key repeats its press only.
    window.received.clear();
    // The last argument marks these as auto-repeat events. They arrive as a release followed by a
    // press, and only the press comes through, as one WM_KEYDOWN.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0, QString(), true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0, QString(), true);
    QApplication::sendEvent(&window, &repeatRelease);
    QApplication::sendEvent(&window, &repeatPress);
    EXPECT_EQ(KeyCodes(window.received), (Codes{{WM_KEYDOWN, 'A'}}));
}

// A dialog with an edit box that has the keyboard focus.
class CEditDialog : public CRecordingDialog {
public:
    // The edit box is a child of the dialog, and EnableKeyRouting is what lets the dialog's
    // PreTranslateMessage see keys sent to that child.
    CEditDialog() : pEdit(new QLineEdit(this)) {
        pEdit->setGeometry(10, 10, 100, 24);
        EnableKeyRouting();
    }

    QLineEdit* pEdit;
    std::set<std::uintptr_t> keep;  // codes PreTranslateMessage keeps
    // Every message PreTranslateMessage saw, in order, so a test can check that each key was seen
    // exactly once.
    std::vector<std::tuple<std::uint32_t, std::uintptr_t>> preTranslated;

protected:
    // Returning true keeps the message, so a code listed in keep stops there, before the edit box
    // or the window can get it. Any other code is left to the base class.
    bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override {
        preTranslated.emplace_back(msg, wParam);
        return keep.count(wParam) != 0 || CRecordingDialog::PreTranslateMessage(msg, wParam, lParam);
    }
};

TEST(KeyEvents, TheWindowSeesItsControlsKeysFirstAndOnlyOnce) {
    CEditDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.pEdit->setFocus();
    QSignalSpy returnPressed(dialog.pEdit, &QLineEdit::returnPressed);

    // X is pre-translated once for its press and once for its release, is typed into the edit box,
    // and never shows up as a key message on the window.
    QTest::keyClick(dialog.pEdit, Qt::Key_X);
    EXPECT_EQ(dialog.pEdit->text(), "x");
    EXPECT_EQ(dialog.preTranslated, (Codes{{WM_KEYDOWN, 'X'}, {WM_KEYUP, 'X'}}));
    EXPECT_TRUE(KeyCodes(dialog.received).empty()) << "the edit box took the key";

    // A key the edit box has no use for is still the edit box's: the window has seen it
    // once, before the edit box, and gets no key message for it.
    dialog.preTranslated.clear();
    QTest::keyClick(dialog.pEdit, Qt::Key_F5);
    EXPECT_EQ(dialog.preTranslated, (Codes{{WM_KEYDOWN, VK_F1 + 4}, {WM_KEYUP, VK_F1 + 4}}));
    EXPECT_TRUE(KeyCodes(dialog.received).empty());

    // With the focus on the window itself, the key is the window's.
    dialog.setFocus();
    dialog.preTranslated.clear();
    // With the focus on the dialog itself, the same F5 is pre-translated and then also delivered
    // as window key messages.
    QTest::keyClick(&dialog, Qt::Key_F5);
    EXPECT_EQ(dialog.preTranslated, (Codes{{WM_KEYDOWN, VK_F1 + 4}, {WM_KEYUP, VK_F1 + 4}}));
    EXPECT_EQ(KeyCodes(dialog.received), (Codes{{WM_KEYDOWN, VK_F1 + 4}, {WM_KEYUP, VK_F1 + 4}}));
    // The focus goes back to the edit box so that the kept keys below are aimed at it.
    dialog.pEdit->setFocus();

    // Kept keys reach neither the edit box nor the window.
    dialog.keep = {'Y', VK_RETURN};
    dialog.received.clear();
    // With Y and Return kept, the text stays "x" and returnPressed never fires, which shows that
    // neither key reached the edit box.
    QTest::keyClick(dialog.pEdit, Qt::Key_Y);
    QTest::keyClick(dialog.pEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.pEdit->text(), "x");
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_TRUE(KeyCodes(dialog.received).empty());
}

TEST(KeyEvents, PreTranslationRunsFromTheFocusedWindowUpToItsTopLevelWindow) {
    std::vector<const char*> order;
    class COrderWnd : public CVxWnd {
    public:
        COrderWnd(QWidget* pParent, const char* szName, std::vector<const char*>& order)
            : CVxWnd(pParent), m_szName(szName), m_order(order) {}

    protected:
        // Logs only key presses and always returns false, so the message goes on to the next
        // window up the chain.
        bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t) override {
            if (msg == WM_KEYDOWN) m_order.push_back(m_szName);
            return false;
        }

    private:
        const char* m_szName;
        std::vector<const char*>& m_order;
    };
    COrderWnd top(nullptr, "top", order);
    // Only the top window enables routing, yet the page and the control still get their
    // PreTranslateMessage calls, starting from the control.
    top.EnableKeyRouting();
    auto* pPage = new COrderWnd(&top, "page", order);
    auto* pControl = new COrderWnd(pPage, "control", order);
    // A press with no release, so each window logs exactly one name.
    QTest::keyPress(pControl, Qt::Key_Q);
    EXPECT_EQ(order, (std::vector<const char*>{"control", "page", "top"}));
}

}  // namespace
}  // namespace pexon::test
