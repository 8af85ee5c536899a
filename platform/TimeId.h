// The 24-bit time-stamp identifiers of profiles and macros.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/LocalTime.h"

namespace pexon {

// ((hour mod 16) << 20) | (minute << 14) | (second << 8) | (millisecond mod 256), made after
// a 20 ms wait so that two identifiers made one after the other differ. 0 marks a free
// profile slot, so an identifier that comes out 0 (midnight or 16:00 on the dot) is made
// again after another wait instead of being handed out.
uint32_t NewTimeId();

// The same with the clock and the wait supplied by the caller (tests).
uint32_t NewTimeId(const std::function<LocalTime()>& now, const std::function<void(unsigned ms)>& sleep);

// The identifier a given time gives (0 is possible here).
constexpr uint32_t TimeIdOf(const LocalTime& t) {
    return ((t.hour % 16) << 20) | (t.minute << 14) | (t.second << 8) | (t.millisecond % 256);
}

}  // namespace pexon
