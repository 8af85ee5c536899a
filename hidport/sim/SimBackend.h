// The virtual-device build of the HID library. Tests that link the library's objects directly
// can replace the pause it takes per exchange.
#pragma once

#include <cstdint>
#include <functional>

namespace pexon::sim {

// An empty function restores the real sleep.
void SetExchangeSleepForTesting(std::function<void(uint32_t ms)> sleep);

}  // namespace pexon::sim
