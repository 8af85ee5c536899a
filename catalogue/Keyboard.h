// Look-ups over the keyboard key table.
#pragma once

#include <cstdint>

namespace pexon {

// The modifier bit of a modifier's virtual-key code (16/160 left Shift, 17/162 left Ctrl,
// 18/164 left Alt, 91 left Win, 92 right Win, 161 right Shift, 163 right Ctrl, 165 right Alt),
// 0 for any other code.
uint8_t ModifierBitOfVk(int vk);

// The virtual-key code a key that is one modifier alone keeps beside its modifier bit: the
// left modifiers as the generic Shift/Ctrl/Alt codes (16, 17, 18), the others as themselves;
// 0 for a code that is no modifier.
uint8_t ModifierVkOf(int vk);

// The matrix index of the first keyboard key whose own function is the key `vk`, or -1.
int MatrixIndexOfKey(int vk);

}  // namespace pexon
