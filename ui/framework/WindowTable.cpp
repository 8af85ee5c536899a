/*
 * Keeps windows in reusable slots addressed by handles tagged with a generation, all under
 * m_mutex. Register and Unregister fill and free the slots, and Find accepts a handle only while
 * its slot holds the same generation. PostMessage queues through the window's sink under the lock.
 * SendMessage either calls the sink directly on the window's own thread, or queues with a
 * CSendReply and waits outside the lock.
 */
#include "ui/framework/WindowTable.h"

#include <limits>
#include <utility>

namespace pexon {
namespace {

// A handle is the slot index in the low 32 bits and the slot's generation (from 1) in the
// high 32 bits, so no live handle is 0.
HWND MakeHandle(std::uint32_t nSlot, std::uint32_t nGeneration) {
    // Slot 3 in generation 2 gives the handle value 0x0000000200000003.
    return HWND{(std::uint64_t(nGeneration) << 32) | nSlot};
}
std::uint32_t SlotOf(HWND hWnd) { return std::uint32_t(hWnd.value & 0xFFFFFFFFu); }
std::uint32_t GenerationOf(HWND hWnd) { return std::uint32_t(hWnd.value >> 32); }

}  // namespace

CSendReply::CSendReply() : m_future(m_promise.get_future()) {}

void CSendReply::Answer(std::intptr_t nResult) {
    // Only the first call sets the value; calling set_value twice on a promise would throw.
    if (!m_bAnswered.exchange(true)) {
        m_promise.set_value(nResult);
    }
}

std::intptr_t CSendReply::Wait() { return m_future.get(); }

CWindowTable::~CWindowTable() {
    if (m_bInstalled) {
        SetWindowSystem(nullptr);
    }
}

CWindowTable& CWindowTable::Instance() {
    static CWindowTable table;
    // The table is installed once, on the first call, right after it is built; m_bInstalled lets
    // the destructor uninstall only a table that was installed.
    static const bool bInstalled = [] {
        SetWindowSystem(&table);
        table.m_bInstalled = true;
        return true;
    }();
    (void)bInstalled;
    return table;
}

// Freed slots are reused oldest first. Raising the generation makes every earlier handle for the
// slot fail Find. m_nCreated only grows, so creation order is strict.
HWND CWindowTable::Register(CMessageSink* pSink, std::u16string title, bool bTopLevel) {
    std::lock_guard lock(m_mutex);
    std::uint32_t nSlot;
    if (!m_freeSlots.empty()) {
        nSlot = m_freeSlots.front();
        m_freeSlots.pop_front();
    } else {
        nSlot = std::uint32_t(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[nSlot];
    ++slot.nGeneration;
    slot.pSink = pSink;
    slot.title = std::move(title);
    slot.bTopLevel = bTopLevel;
    slot.thread = std::this_thread::get_id();
    slot.nCreated = ++m_nCreated;
    ++m_nLive;
    return MakeHandle(nSlot, slot.nGeneration);
}

// A stale or unknown handle is ignored. A slot at the highest generation is never freed again,
// because raising it once more would wrap to 0 and repeat handle values.
void CWindowTable::Unregister(HWND hWnd) {
    std::lock_guard lock(m_mutex);
    Slot* pSlot = Find(hWnd);
    if (!pSlot) {
        return;
    }
    pSlot->pSink = nullptr;
    pSlot->title.clear();
    --m_nLive;
    if (pSlot->nGeneration != std::numeric_limits<std::uint32_t>::max()) {
        m_freeSlots.push_back(SlotOf(hWnd));
    }
}

void CWindowTable::SetTitle(HWND hWnd, std::u16string_view title) {
    std::lock_guard lock(m_mutex);
    if (Slot* pSlot = Find(hWnd)) {
        pSlot->title.assign(title);
    }
}

void CWindowTable::SetTopLevel(HWND hWnd, bool bTopLevel) {
    std::lock_guard lock(m_mutex);
    if (Slot* pSlot = Find(hWnd)) {
        pSlot->bTopLevel = bTopLevel;
    }
}

CMessageSink* CWindowTable::SinkOf(HWND hWnd) const {
    std::lock_guard lock(m_mutex);
    const Slot* pSlot = Find(hWnd);
    return pSlot ? pSlot->pSink : nullptr;
}

std::size_t CWindowTable::Count() const {
    std::lock_guard lock(m_mutex);
    return m_nLive;
}

// The sink is called with the lock held, so the window cannot unregister and go away in between.
bool CWindowTable::PostMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    std::lock_guard lock(m_mutex);
    Slot* pSlot = Find(hWnd);
    if (!pSlot) {
        return false;
    }
    pSlot->pSink->QueueMessage(hWnd, msg, wParam, lParam, nullptr);
    return true;
}

// On the same thread, the lock is released before the call, because the handler may call back into
// the table and std::mutex cannot be locked twice. From another thread, the wait happens outside
// the lock so the window's thread can take the lock while it answers.
std::intptr_t CWindowTable::SendMessage(HWND hWnd, std::uint32_t msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    std::shared_ptr<CSendReply> pReply;
    {
        std::unique_lock lock(m_mutex);
        Slot* pSlot = Find(hWnd);
        if (!pSlot) {
            return 0;
        }
        if (pSlot->thread == std::this_thread::get_id()) {
            // Same thread: nothing can destroy the window between here and the call.
            CMessageSink* pSink = pSlot->pSink;
            lock.unlock();
            return pSink->DispatchMessage(msg, wParam, lParam);
        }
        pReply = std::make_shared<CSendReply>();
        pSlot->pSink->QueueMessage(hWnd, msg, wParam, lParam, pReply);
    }
    return pReply->Wait();
}

// Scans every slot and picks the newest live top-level window with that title; kNoWindow when none
// matches.
HWND CWindowTable::FindWindowByTitle(std::u16string_view title) {
    std::lock_guard lock(m_mutex);
    HWND hFound = kNoWindow;
    std::uint64_t nNewest = 0;
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (slot.pSink && slot.bTopLevel && slot.title == title && slot.nCreated > nNewest) {
            nNewest = slot.nCreated;
            hFound = MakeHandle(i, slot.nGeneration);
        }
    }
    return hFound;
}

bool CWindowTable::IsWindow(HWND hWnd) {
    std::lock_guard lock(m_mutex);
    return Find(hWnd) != nullptr;
}

CWindowTable::Slot* CWindowTable::Find(HWND hWnd) {
    return const_cast<Slot*>(std::as_const(*this).Find(hWnd));
}

// A slot index out of range, a free slot or a different generation all give null.
const CWindowTable::Slot* CWindowTable::Find(HWND hWnd) const {
    const std::uint32_t nSlot = SlotOf(hWnd);
    if (nSlot >= m_slots.size()) {
        return nullptr;
    }
    const Slot& slot = m_slots[nSlot];
    return slot.pSink && slot.nGeneration == GenerationOf(hWnd) ? &slot : nullptr;
}

}  // namespace pexon
