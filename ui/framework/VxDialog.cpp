/*
 * Runs a frameless window as a dialog, modal through a nested event loop or modeless. Open resets
 * the result to IDCANCEL and clears the ended flag, creates the handle and ties the window to its
 * owner's top-level window; WM_INITDIALOG then goes through WindowProc. EndDialog stores the
 * result and either quits the running loop or destroys a modeless window. m_pLoop is set only
 * while the loop runs, so the destructor can end it.
 */
#include "ui/framework/VxDialog.h"

#include <QEventLoop>
#include <QWindow>

namespace pexon {

CVxDialog::CVxDialog() : CVxWnd(nullptr, CreateLater{}) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    SetDragByBackground(true);
}

CVxDialog::~CVxDialog() {
    // Deleted while it runs: the run ends, and DoModal returns without touching it again.
    if (m_pLoop) {
        m_pLoop->quit();
    }
}

void CVxDialog::Open(QWidget* pOwner) {
    m_pOwner = pOwner;
    m_bEnded = false;
    m_nResult = IDCANCEL;
    CreateHandle();
    StayAboveOwner();
}

void CVxDialog::StayAboveOwner() {
    if (!m_pOwner) {
        return;
    }
    QWidget* pOwnerWindow = m_pOwner->window();
    winId();  // the native window, so the window manager learns whose dialog this is
    if (windowHandle() && pOwnerWindow->windowHandle()) {
        windowHandle()->setTransientParent(pOwnerWindow->windowHandle());
    }
}

std::intptr_t CVxDialog::DoModal(QWidget* pOwner) {
    if (GetSafeHwnd()) {
        // A dialog whose handle exists is already open: DoModal answers -1 and Create false.
        return -1;
    }
    Open(pOwner);
    m_bModal = true;
    WindowProc(WM_INITDIALOG, 0, 0);
    // EndDialog called during WM_INITDIALOG skips showing and the loop; the window is destroyed
    // and its stored result returned.
    if (!m_bEnded) {
        const QPointer<CVxDialog> pSelf(this);
        const QPointer<QWidget> pOwnerWindow = pOwner ? pOwner->window() : nullptr;
        // Only an owner that was enabled is disabled here, so only that one is enabled again
        // afterwards.
        const bool bDisableOwner = pOwnerWindow && pOwnerWindow->isEnabled();
        if (bDisableOwner) {
            pOwnerWindow->setEnabled(false);
        }
        show();
        activateWindow();
        if (!m_bEnded) {
            QEventLoop loop;
            m_pLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            // The QPointer tells whether the dialog outlived its loop; after deletion no member
            // may be written.
            if (pSelf) {
                m_pLoop = nullptr;
            }
        }
        // The owner comes back before the dialog goes, so it takes the activation.
        if (bDisableOwner && pOwnerWindow) {
            pOwnerWindow->setEnabled(true);
            pOwnerWindow->activateWindow();
        }
        if (!pSelf) {
            return IDCANCEL;  // deleted during its own run (its owner went): nothing to read
        }
    }
    m_bModal = false;
    DestroyWindow();
    return m_nResult;
}

bool CVxDialog::Create(QWidget* pOwner) {
    if (GetSafeHwnd()) {
        return false;
    }
    Open(pOwner);
    m_bModal = false;
    WindowProc(WM_INITDIALOG, 0, 0);
    return true;
}

void CVxDialog::EndDialog(std::intptr_t nResult) {
    m_nResult = nResult;
    m_bEnded = true;
    if (m_pLoop) {
        // A modal dialog whose loop has not started yet only records the result and flag, which
        // DoModal checks.
        m_pLoop->quit();
    } else if (!m_bModal) {
        DestroyWindow();
    }
}

void CVxDialog::SetTopMost(bool bTopMost) {
    const bool bVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, bTopMost);
    if (bVisible) {
        show();  // a change of window flags hides the window
    }
}

// 0..255 maps onto opacity 0.0..1.0, e.g. 128 gives about 0.50.
void CVxDialog::SetWindowAlpha(std::uint8_t nAlpha) { setWindowOpacity(nAlpha / 255.0); }

void CVxDialog::SetTranslucentBackground(bool bTranslucent) {
    setAttribute(Qt::WA_TranslucentBackground, bTranslucent);
}

void CVxDialog::SetWindowRegion(const QRegion& region) {
    if (region.isEmpty()) {
        clearMask();
    } else {
        setMask(region);
    }
}

std::intptr_t CVxDialog::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        return 1;
    case WM_CLOSE:
        // Closing a modal dialog ends it with IDCANCEL; a modeless one passes WM_CLOSE to the base
        // handling.
        if (m_bModal) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    default:
        break;
    }
    return CVxWnd::WindowProc(msg, wParam, lParam);
}

}  // namespace pexon
