// A tick count that moves only when the test moves it. Installed for the life of the object;
// the clock installed before comes back when it goes.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/TickCount.h"

namespace pexon::test {

class CFakeTickClock final : public TickSource {
public:
    // Starts well away from 0, as a machine's tick count does some time after it started.
    explicit CFakeTickClock(uint64_t start = 3'600'000) : m_now(start) { m_previous = SetTickSource(this); }
    ~CFakeTickClock() override { SetTickSource(m_previous); }
    CFakeTickClock(const CFakeTickClock&) = delete;
    CFakeTickClock& operator=(const CFakeTickClock&) = delete;

    uint64_t Now() const override { return m_now.load(); }
    void Set(uint64_t ms) { m_now.store(ms); }
    void Advance(uint64_t ms) { m_now.fetch_add(ms); }

private:
    std::atomic<uint64_t> m_now;
    TickSource* m_previous = nullptr;
};

}  // namespace pexon::test
