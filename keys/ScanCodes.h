// Where a virtual-key code sits on a standard 104/105-key PC keyboard: its scan code (set 1)
// and the Linux input keycode of that key. Key names that depend on the layout are looked up
// through this position, the same position the device's HID usage of the code names.
#pragma once

#include <cstdint>

namespace pexon {

// Extended keys carry the 0xE0 prefix in the high byte (0xE01D is right Ctrl); Pause, the one
// key with the 0xE1 prefix, is 0xE11D. 0 when no key of the keyboard has this code.
uint16_t ScanCodeOfVk(uint32_t vk);

// The Linux input (evdev) keycode of a set-1 scan code; 0 when unknown. An xkb keycode is
// this value plus 8.
uint16_t EvdevOfScanCode(uint16_t scanCode);

}  // namespace pexon
