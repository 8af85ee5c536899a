// A window's timers by the window's own ids: setting an id that runs already restarts it
// with the new period, as the program's fade and animation timers expect.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

class QObject;

namespace pexon {

class CWndTimers {
public:
    explicit CWndTimers(QObject& owner) : m_owner(owner) {}
    ~CWndTimers() { KillAll(); }
    CWndTimers(const CWndTimers&) = delete;
    CWndTimers& operator=(const CWndTimers&) = delete;

    // Periods under 10 ms run at 10 ms, the finest the program's timers were made for.
    bool Set(std::uintptr_t nId, std::uint32_t nElapseMs);
    bool Kill(std::uintptr_t nId);
    void KillAll();
    // The window's id of a running timer, by the timer id its timer event carries.
    std::optional<std::uintptr_t> IdOf(int nTimerId) const;

private:
    QObject& m_owner;
    std::map<std::uintptr_t, int> m_timers;  // window id → running timer
};

}  // namespace pexon
