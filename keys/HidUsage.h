// The USB HID keyboard usage (page 7) the devices send for a virtual-key code.
#pragma once

#include <cstdint>

namespace pexon {

// 0 for a code the devices cannot send. 253 stands for the keypad Enter key.
uint8_t HidUsageOfVk(uint32_t vk);

}  // namespace pexon
