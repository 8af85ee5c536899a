/*
 * Runs a dialog modally on top of CWindow. DoModal creates the window state, sends WM_INITDIALOG,
 * then passes each queued message to WindowProc until EndDialog sets the ended flag or the window
 * is destroyed.
 */
#include "installer/window/Dialog.h"

namespace pexon::quillet {

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

std::intptr_t CDialog::DoModal() {
    // Resets the result so each DoModal call starts fresh. A dialog that WM_INITDIALOG already
    // ended is never shown.
    m_bEnded = false;
    m_nResult = 0;
    CreateWindowState();
    SetWindowText(m_template.caption);
    SendMessage(WM_INITDIALOG);
    // A modal dialog shows itself once it is initialised, as the system's dialogs do.
    if (!m_bEnded) ShowWindow(SW_SHOWNORMAL);
    while (!m_bEnded && IsWindow()) {
        const Message msg = WaitMessage();
        SendMessage(msg.message, msg.wParam, msg.lParam);
    }
    DestroyWindow();
    return m_nResult;
}

void CDialog::EndDialog(std::intptr_t nResult) {
    m_nResult = nResult;
    m_bEnded = true;
}

bool CDialog::OnInitDialog() {
    return true;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_CLOSE:
        EndDialog(IDCANCEL);
        return 0;
    case WM_COMMAND:
        // Only the low word of wParam is the command id.
        if (const auto id = static_cast<int>(wParam & 0xFFFF); id == IDOK || id == IDCANCEL) {
            EndDialog(id);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWindow::WindowProc(message, wParam, lParam);
}

}  // namespace pexon::quillet
