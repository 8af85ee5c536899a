// The USB HID usages the devices send: keyboard usages (page 7) for virtual-key codes and
// consumer usages (page 12) for media and launch functions.
#pragma once

#include <cstdint>

namespace pexon {

// 0 for a code the devices cannot send. 253 stands for the keypad Enter key.
uint8_t HidUsageOfVk(uint32_t vk);

// The key a fire function repeats, as the mouse and the keyboard name it: the modifiers by
// their usage, the mouse buttons and tilts (240..246) as they are, every other key through
// HidUsageOfVk.
uint8_t FireKeyUsage(uint8_t vk);

// The consumer usage of a media or launch function value (kinds 3 and 4); 0 for none.
uint16_t ConsumerUsageOf(uint32_t value);

}  // namespace pexon
