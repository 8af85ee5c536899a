// Driving open modal windows like a user: steps run inside the window's modal run, with
// real key and mouse events.
#pragma once

#include "ui/main/MsgDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace pexon::test {

// The result a modal run gets when its steps left the window open (so no test hangs).
inline constexpr std::intptr_t kLeftOpen = 99;

// The window of that type running modally now, or null.
template <typename Window>
Window* OpenModal() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pDlg = qobject_cast<Window*>(pWidget);
        if (pDlg && pDlg->isVisible() && pDlg->IsModalRunning()) return pDlg;
    }
    return nullptr;
}

// Runs run() (which opens a window of that type modally); once the window is up, steps act
// on it. Returns run()'s result. A window the steps leave open ends with kLeftOpen a few
// seconds later (a failure, never a hang); stepsRan tells whether a window was found at all.
template <typename Window, typename Result>
Result WithModalSteps(const std::function<Result()>& run, const std::function<void(Window&)>& steps,
                      bool* pStepsRan = nullptr) {
    bool bRan = false;
    // Both timers die with this call, so nothing leaks into a later test.
    QTimer timer;
    QTimer watchdog;
    timer.setSingleShot(true);
    watchdog.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        Window* pDlg = OpenModal<Window>();
        if (!pDlg) {
            timer.start(5);  // not open yet; run() may still be on its way to it
            return;
        }
        bRan = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pDlg));
        steps(*pDlg);
        // Steps that should have closed the window but did not: end it rather than hang.
        QObject::connect(&watchdog, &QTimer::timeout, [pDlg] {
            if (OpenModal<Window>() == pDlg) pDlg->EndDialog(kLeftOpen);
        });
        watchdog.start(3000);
    });
    timer.start(0);
    const Result result = run();
    if (pStepsRan) *pStepsRan = bRan;
    return result;
}

// The same for the message window.
template <typename Result>
Result WithUserSteps(const std::function<Result()>& run, const std::function<void(CMsgDlg&)>& steps,
                     bool* pStepsRan = nullptr) {
    return WithModalSteps<CMsgDlg, Result>(run, steps, pStepsRan);
}

// The message window that is open now, or null.
inline CMsgDlg* OpenMsgDlg() {
    return OpenModal<CMsgDlg>();
}

// One physical key, by its Qt key and the window system's key code (evdev code + 8), so
// left and right modifiers are told apart as on a real keyboard.
struct PhysicalKey {
    Qt::Key key;
    quint32 nNativeCode;
    Qt::KeyboardModifier modifier = Qt::NoModifier;
};

// Sends a press or release of the key to the widget, as the keyboard would.
void SendKey(QWidget* pTarget, const PhysicalKey& key, bool bPress, bool bAutoRepeat = false);

// Plays a key script on the widget: "+LCtrl +A -A *A -LCtrl" (+ press, - release, * a press
// repeated by a held key). Keys: LCtrl RCtrl LShift RShift LAlt RAlt LWin RWin, the letters
// A B C X Q, F5, Esc, Enter, Space, Up, Down, Delete.
void PlayKeys(QWidget* pTarget, const std::string& script);

// A left click in the middle of the widget.
void Click(QWidget* pWidget);

}  // namespace pexon::test
