// A posted or sent window message on its way through the window thread's event queue.
#pragma once

#include "platform/WindowMessages.h"
#include "ui/framework/WindowTable.h"

#include <QEvent>

#include <cstdint>
#include <memory>

namespace pexon {

class CMessageEvent final : public QEvent {
public:
    static QEvent::Type EventType();

    // Qt hands a posted event to the window's thread under a lock of its own that thread
    // checkers cannot see; a release before posting and an acquire before the window's
    // thread first touches an event show them the hand-over as well.
    static void BeforePosting();
    static void OnArrival();

    CMessageEvent(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam,
                  std::shared_ptr<CSendReply> pReply);
    // A sent message that is never handled (its window went first) answers 0, so the
    // sender does not wait for ever.
    ~CMessageEvent() override;

    HWND Handle() const { return m_hWnd; }
    std::uint32_t Message() const { return m_msg; }
    std::uintptr_t WParam() const { return m_wParam; }
    std::intptr_t LParam() const { return m_lParam; }
    void Answer(std::intptr_t nResult);

private:
    HWND m_hWnd;
    std::uint32_t m_msg;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    std::shared_ptr<CSendReply> m_pReply;
};

}  // namespace pexon
