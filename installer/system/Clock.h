// Time for Quillet's waits. The program uses the steady clock; tests hand in a faster one so
// that the waits keep their length in program time without making a test slow.
#pragma once

#include <chrono>

namespace pexon::quillet {

class Clock {
public:
    virtual ~Clock() = default;
    // Time since a fixed point of this clock; never goes backwards.
    virtual std::chrono::milliseconds Now() const = 0;
    // Blocks the calling thread for at least `duration` of this clock's time.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

class SteadyClock final : public Clock {
public:
    std::chrono::milliseconds Now() const override;
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace pexon::quillet
