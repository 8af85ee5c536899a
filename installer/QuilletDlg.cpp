#include "installer/QuilletDlg.h"

#include "installer/InstalledSize.h"
#include "installer/QuilletResources.h"

namespace pexon::quillet {

static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000,
              "the About entry must be a system command of the program's own range");

CQuilletDlg::CQuilletDlg(QuilletEnv& env)
    : CDialog(QuilletDialogTemplate()), m_env(env), m_hIcon(LoadResourceIcon(IDR_MAINFRAME)) {}

bool CQuilletDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu()) {
        const auto about = LoadResourceString(IDS_ABOUTBOX);
        if (about && !about->empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, *about);
        }
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    m_env.clock.Sleep(kStartWait);
    if (m_env.windowFinder.FindWindowOfClass(kSetupWizardClass)) m_env.clock.Sleep(kWizardWait);
    // Failures are reported by RecordInstalledSize itself; the program closes either way.
    RecordInstalledSize(m_env.registry, m_env.appId);
    PostMessage(WM_CLOSE);
    return true;
}

LRESULT CQuilletDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;  // the layer's default handling follows, as for any window
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CQuilletDlg::OnWindowPosChanging(WINDOWPOS* pPos) {
    // The dialog exists only to run the job; it must never appear, not even for a moment.
    if (pPos != nullptr) pPos->flags &= ~SWP_SHOWWINDOW;
}

void CQuilletDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The About entry (16 to 31) has no box to show; everything else is the system's.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) return;
    CDialog::WindowProc(WM_SYSCOMMAND, nID, lParam);
}

HICON CQuilletDlg::OnQueryDragIcon() const {
    return m_hIcon;
}

}  // namespace pexon::quillet
