/*
 * Turns Qt widget events into the program's window messages and back. A window gets a handle by
 * registering its CMailbox with CWindowTable. Posted and sent messages come back as CMessageEvents
 * posted to the widget, and event() passes each one to WindowProc only while the event's handle
 * still matches the window's own. Key, mouse, wheel, leave, close and timer events are turned into
 * messages and go to the same WindowProc, whose base version ends in DefWindowProc. DestroyWindow
 * sends WM_DESTROY from the top down before it releases any handle, so messages still queued are
 * then dropped by that handle check.
 */
#include "ui/framework/VxWnd.h"

#include "ui/framework/KeyMapping.h"
#include "ui/framework/KeyRouter.h"
#include "ui/framework/MessageEvent.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/MouseMapping.h"
#include "ui/framework/WindowDragger.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

#include <memory>

namespace pexon {
namespace {

// One press position shared by all windows. HandleInput writes it on every button press, release
// or double-click, so a drag begun from a mouse message starts from the press that produced it.
QPointF& LastPress() {
    static QPointF lastPress;
    return lastPress;
}

}  // namespace

CVxWnd::CVxWnd(QWidget* pParent) : QWidget(pParent) {
    Setup();
    CreateHandle();
}

// The handle is left to a later CreateHandle call.
CVxWnd::CVxWnd(QWidget* pParent, CreateLater) : QWidget(pParent) { Setup(); }

// Unregister takes the table's lock, the same lock PostMessage and SendMessage hold while they
// queue into m_mailbox, so once this returns no thread can queue into this window.
CVxWnd::~CVxWnd() { ReleaseHandle(); }

void CVxWnd::EnableKeyRouting() {
    m_bKeyRouting = true;
    CKeyRouter::EnsureInstalled();
}

void CVxWnd::Setup() {
    // Controls light up under the pointer, so every move counts, not only drags.
    setMouseTracking(true);
}

// findChildren searches recursively, so every descendant window gets a handle, the parent before
// its children; Register does nothing for a window that already has one.
void CVxWnd::CreateHandle() {
    Register();
    for (CVxWnd* pChild : findChildren<CVxWnd*>()) {
        pChild->Register();
    }
}

// The title and the top-level flag are taken as they are now; later changes reach the table
// through event(). The calling thread becomes the thread this window's messages run on.
void CVxWnd::Register() {
    if (!m_hWnd) {
        m_hWnd = CWindowTable::Instance().Register(&m_mailbox, windowTitle().toStdU16String(),
                                                   isWindow());
    }
}

// Timers are killed even when there is no handle.
void CVxWnd::ReleaseHandle() {
    m_timers.KillAll();
    if (m_hWnd) {
        CWindowTable::Instance().Unregister(m_hWnd);
        m_hWnd = kNoWindow;
    }
}

// A second call returns here, so WM_DESTROY is sent only once. Every WM_DESTROY is sent before any
// handle is released, so a parent's handler can still send messages to its children.
void CVxWnd::DestroyWindow() {
    if (!m_hWnd) {
        return;
    }
    // The window first, then its children, each while it still has its handle.
    WindowProc(WM_DESTROY, 0, 0);
    const QList<CVxWnd*> children = findChildren<CVxWnd*>();
    for (CVxWnd* pChild : children) {
        if (pChild->m_hWnd) {
            pChild->WindowProc(WM_DESTROY, 0, 0);
        }
    }
    for (CVxWnd* pChild : children) {
        pChild->ReleaseHandle();
    }
    ReleaseHandle();
    hide();
}

// A stale handle gives no sink, and a sink that is not a window mailbox fails the cast; either way
// the result is null.
CVxWnd* CVxWnd::FromHandle(HWND hWnd) {
    auto* pMailbox = dynamic_cast<CMailbox*>(CWindowTable::Instance().SinkOf(hWnd));
    return pMailbox ? &pMailbox->Window() : nullptr;
}

bool CVxWnd::PostMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    return CWindowTable::Instance().PostMessage(m_hWnd, msg, wParam, lParam);
}

std::intptr_t CVxWnd::SendMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    return CWindowTable::Instance().SendMessage(m_hWnd, msg, wParam, lParam);
}

// This runs on any thread, with the table locked; postEvent may be called from any thread.
void CVxWnd::CMailbox::QueueMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                                    std::intptr_t lParam, std::shared_ptr<CSendReply> pReply) {
    // A sent message goes ahead of those posted before it.
    const int nPriority = pReply ? Qt::HighEventPriority : Qt::NormalEventPriority;
    // Qt owns a posted event and deletes it after delivery, or with this window.
    auto pEvent = std::make_unique<CMessageEvent>(hWnd, msg, wParam, lParam, std::move(pReply));
    CMessageEvent::BeforePosting();
    QCoreApplication::postEvent(&m_window, pEvent.release(), nPriority);
}


// This is the same-thread path of SendMessage: the message is handled at once, with no event in
// between.
std::intptr_t CVxWnd::CMailbox::DispatchMessage(std::uint32_t msg, std::uintptr_t wParam,
                                                std::intptr_t lParam) {
    return m_window.WindowProc(msg, wParam, lParam);
}

void CVxWnd::SetWindowText(std::u16string_view text) {
    setWindowTitle(QString::fromUtf16(text.data(), qsizetype(text.size())));
}

std::u16string CVxWnd::GetWindowText() const { return windowTitle().toStdU16String(); }

// Without a handle no timer starts, so timers cannot run before the window is created or after it
// is destroyed.
bool CVxWnd::SetTimer(std::uintptr_t nIdEvent, std::uint32_t nElapseMs) {
    return m_hWnd && m_timers.Set(nIdEvent, nElapseMs);
}

bool CVxWnd::KillTimer(std::uintptr_t nIdEvent) { return m_timers.Kill(nIdEvent); }

// Only direct children are searched, and the first match in child order wins. An id of 0 matches
// any child that was never given an id.
CVxWnd* CVxWnd::GetDlgItem(int nId) const {
    for (QObject* pChild : children()) {
        if (auto* pWnd = qobject_cast<CVxWnd*>(pChild); pWnd && pWnd->m_nCtrlId == nId) {
            return pWnd;
        }
    }
    return nullptr;
}

// Widgets in between that are not program windows are skipped.
CVxWnd* CVxWnd::GetParentWnd() const {
    for (QWidget* pWidget = parentWidget(); pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pWnd = qobject_cast<CVxWnd*>(pWidget)) {
            return pWnd;
        }
    }
    return nullptr;
}

// The cast keeps only the low 16 bits of the id: 70000 is sent as 4464. There is no message when
// there is no parent window, and the result is 0.
std::intptr_t CVxWnd::SendCommandToParent(std::uint16_t nNotifyCode) {
    CVxWnd* pParent = GetParentWnd();
    if (!pParent) {
        return 0;
    }
    return pParent->SendMessage(WM_COMMAND, MakeWParam(std::uint16_t(m_nCtrlId), nNotifyCode),
                                HandleToLParam(m_hWnd));
}

QPointF CVxWnd::LastPressGlobal() { return LastPress(); }

std::intptr_t CVxWnd::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefWindowProc(msg, wParam, lParam);
}

// Every message returns 0 here. A background press is tested with childAt at the client position
// in lParam, so a press over a child control never starts a drag.
std::intptr_t CVxWnd::DefWindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            CWindowDragger::Begin(window(), LastPress());
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (m_bDragByBackground && !childAt(ParamX(lParam), ParamY(lParam))) {
            CWindowDragger::Begin(window(), LastPress());
        }
        return 0;
    default:
        return 0;
    }
}

void CVxWnd::OnPaint(QPainter&) {}

bool CVxWnd::PreTranslateMessage(std::uint32_t, std::uintptr_t, std::intptr_t) { return false; }

// A message event always counts as handled. A dropped message is not answered here.
bool CVxWnd::event(QEvent* pEvent) {
    CMessageEvent::OnArrival();
    if (pEvent->type() == CMessageEvent::EventType()) {
        auto* pMessage = static_cast<CMessageEvent*>(pEvent);
        // A message for an earlier life of this window (destroyed, then created again) is
        // dropped, as it would be for any window that is gone.
        if (m_hWnd && pMessage->Handle() == m_hWnd) {
            pMessage->Answer(WindowProc(pMessage->Message(), pMessage->WParam(), pMessage->LParam()));
        }
        return true;
    }
    switch (pEvent->type()) {
    case QEvent::WindowTitleChange:
        if (m_hWnd) {
            CWindowTable::Instance().SetTitle(m_hWnd, windowTitle().toStdU16String());
        }
        break;
    case QEvent::ParentChange:
        if (m_hWnd) {
            CWindowTable::Instance().SetTopLevel(m_hWnd, isWindow());
        }
        break;
    default:
        break;
    }
    // Input is turned into messages only while the window has a handle; before creation and after
    // destruction it goes to QWidget.
    if (m_hWnd && HandleInput(pEvent)) {
        return true;
    }
    return QWidget::event(pEvent);
}

// A key that CKeyRouter reports as passed up for this window returns false, which leaves it to Qt.
// An auto-repeat release is swallowed, so a held key gives repeated key-down messages with no
// releases in between. The press position is stored before the mapping, so a button event that
// maps to no message still updates it. Wheel and leave events are always consumed.
bool CVxWnd::HandleInput(QEvent* pEvent) {
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (CKeyRouter::IsPassedUp(pEvent, this)) {
            return false;
        }
        if (pKey->type() == QEvent::KeyRelease && pKey->isAutoRepeat()) {
            pKey->accept();
            return true;
        }
        const auto message = KeyMessageOf(*pKey);
        if (!message) {
            return false;
        }
        WindowProc(message->msg, message->wParam, message->lParam);
        pKey->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pEvent->type() != QEvent::MouseMove) {
            LastPress() = pMouse->globalPosition();
        }
        const auto message = MouseMessageOf(*pMouse);
        if (!message) {
            return false;
        }
        WindowProc(message->msg, message->wParam, message->lParam);
        pMouse->accept();
        return true;
    }
    case QEvent::Wheel: {
        const MouseMessage message = WheelMessageOf(*static_cast<QWheelEvent*>(pEvent));
        WindowProc(message.msg, message.wParam, message.lParam);
        pEvent->accept();
        return true;
    }
    case QEvent::Leave:
        WindowProc(WM_MOUSELEAVE, 0, 0);
        return true;
    default:
        return false;
    }
}

void CVxWnd::paintEvent(QPaintEvent* pEvent) {
    // Qt's backing store is the window's one off-screen image: a paint draws into it and the
    // whole window reaches the screen in one copy, so nothing flickers.
    QPainter dc(this);
    // OnPaint may draw the whole window, but only the region that needs painting changes.
    dc.setClipRegion(pEvent->region());
    OnPaint(dc);
}

// Without a handle, Qt closes the window as usual. With one, the event is ignored so Qt does not
// hide the window itself; WM_CLOSE decides, and by default DestroyWindow hides it.
void CVxWnd::closeEvent(QCloseEvent* pEvent) {
    if (!m_hWnd) {
        pEvent->accept();
        return;
    }
    // Closing is the window's decision: WM_CLOSE, whose default handling destroys it.
    pEvent->ignore();
    WindowProc(WM_CLOSE, 0, 0);
}

// m_timers maps Qt's timer id to the window's own id. Timers that m_timers did not start go on to
// QWidget.
void CVxWnd::timerEvent(QTimerEvent* pEvent) {
    if (const auto nId = m_timers.IdOf(pEvent->timerId())) {
        WindowProc(WM_TIMER, *nId, 0);
        return;
    }
    QWidget::timerEvent(pEvent);
}

}  // namespace pexon
