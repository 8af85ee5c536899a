// CVxWnd: the base of every window of the program. A window has a handle in the handle
// table, handles every message in one message function, WindowProc, and paints into one
// image per paint through OnPaint. Input arrives as the program's messages: key messages
// with virtual-key codes, mouse messages with client positions, WM_TIMER with the timer's
// id, WM_CLOSE when someone asks the window to close.
#pragma once

#include "platform/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "ui/framework/WindowTable.h"
#include "ui/framework/WndTimers.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

class QPainter;

namespace pexon {

class CVxWnd : public QWidget {
    Q_OBJECT

public:
    // A window with a handle from the start (a control or a page inside another window).
    explicit CVxWnd(QWidget* pParent = nullptr);
    ~CVxWnd() override;
    CVxWnd(const CVxWnd&) = delete;
    CVxWnd& operator=(const CVxWnd&) = delete;

    // kNoWindow before the window is created and after it is destroyed.
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window of a handle, on the window thread; null once it is gone.
    static CVxWnd* FromHandle(HWND hWnd);

    // Like every member, these are for the window's own thread; other threads hold a copy
    // of the handle and use pexon::PostMessage / pexon::SendMessage, which are safe there.
    // Post: queued behind the messages posted before; false when the window is gone.
    bool PostMessage(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Send: runs WindowProc at once. (Sent from another thread, a message waits until the
    // window's thread has handled it, ahead of the messages posted before it; never send
    // from a thread the window thread may be waiting for.)
    std::intptr_t SendMessage(std::uint32_t msg, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0);

    // The window's title, which a top-level window is found by.
    void SetWindowText(std::u16string_view text);
    std::u16string GetWindowText() const;

    // Timers by the window's own ids; each tick is WM_TIMER with the id in wParam. Setting a
    // running id restarts it. Timers stop when the window is destroyed.
    bool SetTimer(std::uintptr_t nIdEvent, std::uint32_t nElapseMs);
    bool KillTimer(std::uintptr_t nIdEvent);

    // Control ids: WM_COMMAND carries the id and the control's handle to the parent.
    void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
    int GetDlgCtrlID() const { return m_nCtrlId; }
    CVxWnd* GetDlgItem(int nId) const;  // a direct child window with that id
    CVxWnd* GetParentWnd() const;       // the nearest parent that is a window of the program
    // Sends WM_COMMAND (id, code; this window's handle) to the parent window.
    std::intptr_t SendCommandToParent(std::uint16_t nNotifyCode = 0);

    // The window's own enabled state; a window whose parent is disabled gets no input but
    // keeps its own state (so a control does not draw itself disabled because a modal
    // dialog has disabled its window).
    void EnableWindow(bool bEnable) { setEnabled(bEnable); }
    bool IsWindowEnabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

    void Invalidate() { update(); }
    void UpdateWindow() { repaint(); }

    // WM_DESTROY, then the handle goes, with those of the child windows: messages still on
    // their way are dropped, timers stop, and the window is hidden.
    void DestroyWindow();

    // Key messages bound for the controls inside this window pass its PreTranslateMessage
    // first (and that of every program window between the control and this one); without it
    // a window sees only its own keys and those its controls leave. Only windows that keep
    // keys from their controls need it (a key capture, a recorder): the key filter does no
    // work for the others.
    void EnableKeyRouting();
    bool IsKeyRouting() const { return m_bKeyRouting; }

    // A left press on the window where no child control is moves its top-level window.
    void SetDragByBackground(bool bDrag) { m_bDragByBackground = bDrag; }
    // Where the last mouse press on any window was, in screen coordinates (where a move
    // started by WM_NCLBUTTONDOWN begins).
    static QPointF LastPressGlobal();

protected:
    struct CreateLater {};
    // A window whose handle comes later, with CreateHandle (dialogs: when they open).
    CVxWnd(QWidget* pParent, CreateLater);
    // Gives this window and its child windows that have none a handle.
    void CreateHandle();

    // The message function of the window class: handle what the class knows and pass the
    // rest to the base class's WindowProc, which ends in DefWindowProc.
    virtual std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
    // Default handling: WM_CLOSE destroys the window, WM_NCLBUTTONDOWN with HTCAPTION and a
    // background press (see SetDragByBackground) move the top-level window.
    std::intptr_t DefWindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
    // Draws the window. dc paints into Qt's backing store over what the parent painted there
    // (a child shows its parent where it draws nothing); the window reaches the screen in one
    // copy.
    virtual void OnPaint(QPainter& dc);
    // Key messages bound for this window or a control inside it come here first, from the
    // focused control up to the top-level window; true keeps the key from going further.
    virtual bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    friend class CKeyRouter;

    // The window as the handle table reaches it. A member rather than a base class: other
    // threads call into it, and a member stays whole while the destructors of the window's
    // classes run, until ~CVxWnd has taken the handle away.
    class CMailbox final : public CMessageSink {
    public:
        explicit CMailbox(CVxWnd& window) : m_window(window) {}
        CVxWnd& Window() const { return m_window; }
        void QueueMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam,
                          std::shared_ptr<CSendReply> pReply) override;
        std::intptr_t DispatchMessage(std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) override;

    private:
        CVxWnd& m_window;
    };

    void Register();
    void ReleaseHandle();
    void Setup();
    bool HandleInput(QEvent* pEvent);

    CMailbox m_mailbox{*this};
    HWND m_hWnd;
    int m_nCtrlId = 0;
    bool m_bDragByBackground = false;
    bool m_bKeyRouting = false;
    CWndTimers m_timers{*this};
};

}  // namespace pexon
