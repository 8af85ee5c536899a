/*
 * Keeps each window id against the Qt timer id started on the owner; Kill and KillAll stop the Qt
 * timer before forgetting it, and IdOf maps a timer event back by a linear search.
 */
#include "ui/framework/WndTimers.h"

#include <QObject>

#include <algorithm>

namespace pexon {

bool CWndTimers::Set(std::uintptr_t nId, std::uint32_t nElapseMs) {
    // Killing first means a failed start leaves the id unset, not still running at its old period.
    Kill(nId);
    // The upper bound keeps the cast to int positive; an elapse of 0 or 5 runs at 10 ms.
    const int nInterval = int(std::clamp<std::uint32_t>(nElapseMs, 10, 0x7FFFFFFF));
    const int nTimerId = m_owner.startTimer(nInterval, Qt::PreciseTimer);
    if (nTimerId == 0) {
        return false;
    }
    m_timers[nId] = nTimerId;
    return true;
}

bool CWndTimers::Kill(std::uintptr_t nId) {
    const auto it = m_timers.find(nId);
    if (it == m_timers.end()) {
        return false;
    }
    m_owner.killTimer(it->second);
    m_timers.erase(it);
    return true;
}

void CWndTimers::KillAll() {
    for (const auto& [nId, nTimerId] : m_timers) {
        m_owner.killTimer(nTimerId);
    }
    m_timers.clear();
}

std::optional<std::uintptr_t> CWndTimers::IdOf(int nTimerId) const {
    for (const auto& [nId, nRunning] : m_timers) {
        if (nRunning == nTimerId) {
            return nId;
        }
    }
    return std::nullopt;
}

}  // namespace pexon
