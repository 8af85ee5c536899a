// The local wall-clock time broken into the fields the log and the profile ids use.
#pragma once

namespace pexon {

struct LocalTime {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

LocalTime GetLocalTime();

}  // namespace pexon
