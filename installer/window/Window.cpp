/*
 * Keeps the state of a window that has no screen and sends messages through the virtual
 * WindowProc. PostMessage, from any thread, appends to a mutex-guarded queue and wakes
 * WaitMessage. SendMessage calls WindowProc at once on the calling thread and does nothing once
 * the window is gone. SetWindowPos and ShowWindow pass every position or visibility change through
 * WM_WINDOWPOSCHANGING, so a handler can edit the WINDOWPOS before it takes effect. Messages are
 * accepted only between CreateWindowState and DestroyWindow.
 */
#include "installer/window/Window.h"

namespace pexon::quillet {

CWindow::CWindow() = default;

CWindow::~CWindow() = default;

bool CWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    {
        const std::lock_guard lock(m_mutex);
        // The check runs under the lock, so a post cannot slip in after DestroyWindow has cleared
        // the queue.
        if (!m_bExists) return false;
        m_queue.push_back({message, wParam, lParam});
    }
    m_queued.notify_one();
    return true;
}

LRESULT CWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow()) return 0;
    return WindowProc(message, wParam, lParam);
}

bool CWindow::IsWindow() const {
    const std::lock_guard lock(m_mutex);
    return m_bExists;
}

bool CWindow::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    if (!IsWindow()) return false;
    WINDOWPOS pos{x, y, cx, cy, flags};
    SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // A handler may have added SWP_NOMOVE or SWP_NOSIZE, so the flags are read back from the
    // edited struct.
    if (!(pos.flags & SWP_NOMOVE)) {
        m_pos.x = pos.x;
        m_pos.y = pos.y;
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        m_pos.cx = pos.cx;
        m_pos.cy = pos.cy;
    }
    if (pos.flags & SWP_SHOWWINDOW) m_bVisible = true;
    if (pos.flags & SWP_HIDEWINDOW) m_bVisible = false;
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

bool CWindow::ShowWindow(int nCmdShow) {
    // Visibility is read before any change, so the return value gives the earlier state even when
    // the window does not exist.
    const bool bWasVisible = m_bVisible;
    if (!IsWindow()) return bWasVisible;
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if (nCmdShow == SW_HIDE) {
        SetWindowPos(0, 0, 0, 0, kKeep | SWP_HIDEWINDOW);
        return bWasVisible;
    }
    // SW_SHOW leaves the minimised state as it is; only SW_RESTORE and SW_SHOWNORMAL clear it.
    if (nCmdShow == SW_MINIMIZE) m_bIconic = true;
    if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) m_bIconic = false;
    SetWindowPos(0, 0, 0, 0, kKeep | SWP_SHOWWINDOW);
    return bWasVisible;
}

CMenu* CWindow::GetSystemMenu() {
    return IsWindow() ? &m_sysMenu : nullptr;
}

HICON CWindow::SetIcon(HICON hIcon, bool bBigIcon) {
    HICON& slot = bBigIcon ? m_hIconBig : m_hIconSmall;
    const HICON hOld = slot;
    slot = hIcon;
    return hOld;
}

LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off before comparing, so 0xF061 still counts as SC_CLOSE.
        switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

void CWindow::CreateWindowState() {
    {
        const std::lock_guard lock(m_mutex);
        m_bExists = true;
        m_queue.clear();
    }
    m_bVisible = false;
    m_bIconic = false;
    // Every window's system menu offers at least these two.
    m_sysMenu = CMenu();
    m_sysMenu.AppendMenu(MF_STRING, SC_MOVE, u"&Move");
    m_sysMenu.AppendMenu(MF_STRING, SC_CLOSE, u"&Close");
}

void CWindow::DestroyWindow() {
    if (!IsWindow()) return;
    // WM_DESTROY is sent while the window still exists, because SendMessage ignores a destroyed
    // window.
    SendMessage(WM_DESTROY);
    const std::lock_guard lock(m_mutex);
    m_bExists = false;
    m_queue.clear();
    m_bVisible = false;
}

CWindow::Message CWindow::WaitMessage() {
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wakeups; the call returns only once a post has
    // arrived.
    m_queued.wait(lock, [this] { return !m_queue.empty(); });
    const Message msg = m_queue.front();
    m_queue.pop_front();
    return msg;
}

}  // namespace pexon::quillet
