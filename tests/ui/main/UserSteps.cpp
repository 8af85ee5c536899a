#include "UserSteps.h"

#include "ui/controls/PngBtn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace pexon::test {
namespace {

Qt::KeyboardModifiers gHeld;

}  // namespace

CMsgDlg* OpenMsgDlg() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pDlg = qobject_cast<CMsgDlg*>(pWidget);
        if (pDlg && pDlg->isVisible() && pDlg->IsModalRunning()) {
            return pDlg;
        }
    }
    return nullptr;
}

template <typename Result>
Result WithUserSteps(const std::function<Result()>& run, const std::function<void(CMsgDlg&)>& steps,
                     bool* pStepsRan) {
    bool bRan = false;
    // Both timers die with this call, so nothing leaks into a later test.
    QTimer timer;
    QTimer watchdog;
    timer.setSingleShot(true);
    watchdog.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CMsgDlg* pDlg = OpenMsgDlg();
        if (!pDlg) {
            return;
        }
        bRan = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pDlg));
        steps(*pDlg);
        // Steps that should have closed the window but did not: end it rather than hang.
        QObject::connect(&watchdog, &QTimer::timeout, [pDlg] {
            if (OpenMsgDlg() == pDlg) {
                pDlg->EndDialog(kLeftOpen);
            }
        });
        watchdog.start(3000);
    });
    timer.start(0);
    const Result result = run();
    if (pStepsRan) {
        *pStepsRan = bRan;
    }
    return result;
}

template int WithUserSteps<int>(const std::function<int()>&, const std::function<void(CMsgDlg&)>&, bool*);
template std::intptr_t WithUserSteps<std::intptr_t>(const std::function<std::intptr_t()>&,
                                                    const std::function<void(CMsgDlg&)>&, bool*);

void SendKey(QWidget* pTarget, const PhysicalKey& key, bool bPress, bool bAutoRepeat) {
    if (bPress) {
        gHeld |= key.modifier;
    }
    QKeyEvent event(bPress ? QEvent::KeyPress : QEvent::KeyRelease, key.key, gHeld,
                    key.nNativeCode, 0, 0, QString(), bAutoRepeat);
    if (!bPress) {
        gHeld &= ~Qt::KeyboardModifiers(key.modifier);
    }
    QApplication::sendEvent(pTarget, &event);
}

void Click(QWidget* pWidget) {
    ASSERT_NE(pWidget, nullptr);
    // Through the window, as the pointer reaches it: the window system finds the control.
    QWidget* pWindow = pWidget->window();
    ASSERT_NE(pWindow->windowHandle(), nullptr);
    QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, {},
                      pWidget->mapTo(pWindow, pWidget->rect().center()));
}

}  // namespace pexon::test
