// The tick count: milliseconds from a steady clock, as the macro editor times the pauses it
// records and the function picker tells a new key combination from a continued one. It never
// goes backwards and does not follow changes of the wall clock; its zero point is arbitrary,
// so only differences mean something.
//
// Tests replace the clock with their own (a fake clock they set and advance) and put the
// previous one back afterwards, so a one-second rule is tested without waiting a second.
#pragma once

#include <cstdint>
#include <optional>

namespace pexon {

// Where the tick count comes from.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint64_t Now() const = 0;
};

// Milliseconds of the installed source, else of the system's steady clock.
uint64_t GetTickCount64();

// Installs `source` (null: the steady clock again) and returns the one it replaces. The
// source must outlive its installation; install it before threads that read the tick count
// start.
TickSource* SetTickSource(TickSource* source);

// The time since the previous event of a series: the pause between two recorded keys, the
// gap between two key presses of a combination. One series per object.
class CTickMark {
public:
    // Milliseconds since the previous Mark; nothing before the first.
    std::optional<uint64_t> SinceLast() const;
    // Remembers now as the time of the latest event and returns what SinceLast returned
    // just before.
    std::optional<uint64_t> Mark();
    // Forgets the previous event.
    void Reset() { m_last.reset(); }

private:
    std::optional<uint64_t> m_last;
};

}  // namespace pexon
