// The smallest window layer Quillet needs: a window that exists without a screen, receives
// messages through one message-map function, keeps its visibility, position, icons, caption
// and system menu, and has a queue that any thread may post to.
#pragma once

#include "installer/window/Menu.h"
#include "installer/window/Messages.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace pexon::quillet {

class CWindow {
public:
    CWindow();
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Queues a message for the window's loop; safe from any thread. False once the window is
    // gone (or before it exists), when the message is dropped.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Handles a message at once on the calling thread and gives the handler's result.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Moves, sizes, shows or hides the window as `flags` say. The window sees the change first
    // in WM_WINDOWPOSCHANGING (and may alter it), then in WM_WINDOWPOSCHANGED.
    bool SetWindowPos(int x, int y, int cx, int cy, UINT flags);
    // SW_HIDE, SW_SHOW/SW_SHOWNORMAL, SW_MINIMIZE, SW_RESTORE; gives whether it was visible.
    bool ShowWindow(int nCmdShow);

    bool IsWindow() const;
    bool IsWindowVisible() const { return m_bVisible; }
    bool IsIconic() const { return m_bIconic; }
    // Position and size; flags are 0.
    WINDOWPOS GetWindowPos() const { return m_pos; }

    // The window's system menu; nullptr while the window does not exist.
    CMenu* GetSystemMenu();
    // Sets the big or small icon and gives the one it replaces.
    HICON SetIcon(HICON hIcon, bool bBigIcon);
    HICON GetIcon(bool bBigIcon) const { return bBigIcon ? m_hIconBig : m_hIconSmall; }

    const std::u16string& GetWindowText() const { return m_strText; }
    void SetWindowText(std::u16string_view text) { m_strText = text; }

protected:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // The window's one message-map function. Handlers that do not take a message pass it on
    // to the base class, which ends in DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What a window does with a message nobody handled: WM_CLOSE destroys it; WM_SYSCOMMAND
    // SC_CLOSE sends WM_CLOSE, SC_MINIMIZE and SC_RESTORE minimise and restore.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Brings the window into existence, with a fresh system menu and an empty queue.
    void CreateWindowState();
    // Sends WM_DESTROY and ends the window; queued messages are dropped.
    void DestroyWindow();
    // Blocks until a message is queued and takes it.
    Message WaitMessage();

private:
    mutable std::mutex m_mutex;  // guards m_bExists and m_queue, which other threads reach
    std::condition_variable m_queued;
    std::deque<Message> m_queue;
    bool m_bExists = false;

    bool m_bVisible = false;
    bool m_bIconic = false;
    WINDOWPOS m_pos{};
    CMenu m_sysMenu;
    HICON m_hIconBig = nullptr;
    HICON m_hIconSmall = nullptr;
    std::u16string m_strText;
};

}  // namespace pexon::quillet
