/*
 * Implements SteadyClock on std::chrono::steady_clock, which never goes backwards, counting whole
 * milliseconds since that clock's epoch.
 */
#include "installer/system/Clock.h"

#include <thread>

namespace pexon::quillet {

std::chrono::milliseconds SteadyClock::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace pexon::quillet
