#include "platform/LocalTime.h"

#include <sys/time.h>

#include <ctime>

namespace pexon {

// Seconds and microseconds come from a single gettimeofday call, so the millisecond field belongs
// to the same second.
LocalTime GetLocalTime() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    // tm_year counts from 1900 and tm_mon from 0; microseconds are truncated to milliseconds.
    return LocalTime{unsigned(tm.tm_year + 1900), unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday), unsigned(tm.tm_hour),
                     unsigned(tm.tm_min),         unsigned(tm.tm_sec),     unsigned(tv.tv_usec / 1000)};
}

}  // namespace pexon
