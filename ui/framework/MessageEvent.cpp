/*
 * Wraps a posted or sent window message in one registered Qt event type for the window's thread; a
 * counter written with release before posting and read with acquire on arrival marks the
 * hand-over, and the reply object carries a sent message's result.
 */
#include "ui/framework/MessageEvent.h"

#include <atomic>

namespace pexon {

QEvent::Type CMessageEvent::EventType() {
    // Registered once, on the first call.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {
std::atomic<unsigned> gHandOvers{0};
}  // namespace

void CMessageEvent::BeforePosting() { gHandOvers.fetch_add(1, std::memory_order_release); }

void CMessageEvent::OnArrival() { (void)gHandOvers.load(std::memory_order_acquire); }

CMessageEvent::CMessageEvent(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                             std::intptr_t lParam, std::shared_ptr<CSendReply> pReply)
    : QEvent(EventType()),
      m_hWnd(hWnd),
      m_msg(msg),
      m_wParam(wParam),
      m_lParam(lParam),
      m_pReply(std::move(pReply)) {}

CMessageEvent::~CMessageEvent() {
    OnArrival();  // also when the window goes before the message is handled
    if (m_pReply) {
        m_pReply->Answer(0);
    }
}

void CMessageEvent::Answer(std::intptr_t nResult) {
    if (m_pReply) {
        m_pReply->Answer(nResult);
    }
}

}  // namespace pexon
