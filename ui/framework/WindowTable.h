// The handle table: every window of the program has a handle here, and everything another
// thread may do with a window (post, send, find by title, ask whether it still exists) goes
// through this table under one lock, so a window can never be reached after it has gone.
// Plain C++: the windows plug in through CMessageSink.
#pragma once

#include "platform/WindowMessages.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pexon {

// The answer to one sent message. The sender waits for it; the window's thread answers it,
// or the message is dropped unanswered (the window went away first) and the answer is 0.
class CSendReply {
public:
    CSendReply();
    void Answer(std::intptr_t nResult);  // the first answer counts
    std::intptr_t Wait();

private:
    std::promise<std::intptr_t> m_promise;
    std::future<std::intptr_t> m_future;
    std::atomic<bool> m_bAnswered{false};
};

// Where the table hands messages for one window.
class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // Any thread, with the table locked (so the window cannot go meanwhile): queue the message
    // for the window's thread and return at once. pReply is set for a sent message.
    virtual void QueueMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam, std::shared_ptr<CSendReply> pReply) = 0;
    // The window's own thread, table unlocked: handle the message now.
    virtual std::intptr_t DispatchMessage(std::uint32_t msg, std::uintptr_t wParam,
                                          std::intptr_t lParam) = 0;
};

class CWindowTable final : public WindowSystem {
public:
    CWindowTable() = default;
    ~CWindowTable() override;
    CWindowTable(const CWindowTable&) = delete;
    CWindowTable& operator=(const CWindowTable&) = delete;

    // The program's table, installed as the process's window system on first use.
    static CWindowTable& Instance();

    // Called on the window's thread, which becomes the thread its messages run on.
    HWND Register(CMessageSink* pSink, std::u16string title, bool bTopLevel);
    void Unregister(HWND hWnd);
    void SetTitle(HWND hWnd, std::u16string_view title);
    void SetTopLevel(HWND hWnd, bool bTopLevel);
    // The sink of a live window; use only on that window's thread.
    CMessageSink* SinkOf(HWND hWnd) const;
    std::size_t Count() const;

    bool PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    std::intptr_t SendMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    HWND FindWindowByTitle(std::u16string_view title) override;
    bool IsWindow(HWND hWnd) override;

private:
    struct Slot {
        std::uint32_t nGeneration = 0;  // of the current or last window in the slot
        CMessageSink* pSink = nullptr;  // null while the slot is free
        std::u16string title;
        bool bTopLevel = false;
        std::thread::id thread;
        std::uint64_t nCreated = 0;  // creation order: the newest window wins a title look-up
    };

    // The live slot of a handle, or null. Call with the lock held.
    Slot* Find(HWND hWnd);
    const Slot* Find(HWND hWnd) const;

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    // Freed slots wait in line so a slot comes back as late as possible; a slot whose
    // generation is used up is never freed again, so no handle value repeats.
    std::deque<std::uint32_t> m_freeSlots;
    std::uint64_t m_nCreated = 0;
    std::size_t m_nLive = 0;
    bool m_bInstalled = false;
};

}  // namespace pexon
