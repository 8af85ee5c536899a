/*
 * Makes a nonzero time-stamp identifier, waiting 20 ms before each try and retrying while the time
 * gives 0.
 */
#include "platform/TimeId.h"

#include <chrono>
#include <thread>

namespace pexon {

uint32_t NewTimeId(const std::function<LocalTime()>& now, const std::function<void(unsigned ms)>& sleep) {
    for (;;) {
        sleep(20);
        if (const uint32_t id = TimeIdOf(now()); id != 0) return id;
    }
}

uint32_t NewTimeId() {
    return NewTimeId(GetLocalTime, [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}

}  // namespace pexon
