/*
 * Converts a macro record into one mouse macro buffer. The buffer holds a big-endian loop count,
 * then the events until the first zero key or until space runs out, then a two-byte zero end mark.
 * Each event's delay picks the two-byte short form or the four-byte long form, and MacroKeyCode
 * turns its virtual key into the byte the mouse sends.
 */
#include "device/mouse/MouseMacro.h"

#include <algorithm>
#include <vector>

#include "app/Log.h"
#include "keys/HidUsage.h"
#include "keys/KeyEntry.h"

namespace pexon {
namespace {

// The generic and the right-side Shift, Ctrl and Alt keys all map to the left-side HID modifier
// usages, and both Windows keys map to 0xE3. Mouse buttons pass through unchanged.
uint8_t MacroKeyCode(uint16_t key) {
    switch (key) {
        case 16:
        case 160:
        case 161: return 0xE1;
        case 17:
        case 162:
        case 163: return 0xE0;
        case 18:
        case 164:
        case 165: return 0xE2;
        case 91:
        case 92: return 0xE3;
        case kVkMouseLeft:
        case kVkMouseRight:
        case kVkMouseMiddle: return uint8_t(key);
        default: {
            const uint8_t usage = HidUsageOfVk(key);
            // An unknown key is logged and still written as usage 0.
            if (usage == 0) LogWrite("StMacro_To_HdMacro: get wrong hid");
            return usage;
        }
    }
}

}  // namespace

int MouseMacroBuffer(const MacroRecord& macro, std::span<uint8_t> out, int macProtocol) {
    uint32_t shortLimit = 0;
    if (macProtocol == 1) shortLimit = 1270;
    else if (macProtocol == 2) shortLimit = 127;
    else return 0;
    const size_t size = out.size();
    if (size < 4) return 0;

    std::vector<uint8_t> buffer(size, 0);
    // A loop count of 0 is sent as 1; otherwise, 300 is sent as 0x01 0x2C.
    if (macro.wLoopCount == 0) {
        buffer[1] = 1;
    } else {
        buffer[0] = uint8_t(macro.wLoopCount >> 8);
        buffer[1] = uint8_t(macro.wLoopCount & 0xFF);
    }

    size_t p = 2;
    for (size_t i = 0; i < kMacroEventSlots; ++i) {
        const MacroEvent event = MacroEventAt(macro, i);
        if (event.wKey == 0) break;
        // With protocol 1, a delay of 1500 ms is over 1270 and takes the long form.
        const bool longForm = event.dwDelay > shortLimit;
        // Room for this event and the two-byte end mark.
        if (longForm ? p + 5 >= size : p + 3 >= size) break;

        // Bit 7 of the head byte marks a key release.
        uint8_t head = event.wDown != 0 ? 0x00 : 0x80;
        const uint8_t key = MacroKeyCode(event.wKey);
        if (longForm) {
            // The hundreds travel in one byte, so longer delays are held at the longest the
            // mouse can wait rather than wrapping round to a short one.
            const uint32_t delay = std::min(event.dwDelay, kMouseMaxMacroDelay);
            // For example, a delay of 1534 sends 34 in the head, then the key, then 15, then 3.
            buffer[p] = uint8_t(head | ((delay % 100) & 0x7F));
            buffer[p + 1] = key;
            buffer[p + 2] = uint8_t(delay / 100);
            buffer[p + 3] = 3;
            p += 4;
        } else {
            uint32_t units = 1;
            // With protocol 1, 55 ms gives 5 units and anything under 10 ms gives 1. With protocol
            // 2, 0 ms gives 1.
            if (macProtocol == 1 && event.dwDelay >= 10) units = event.dwDelay / 10;
            if (macProtocol == 2 && event.dwDelay >= 1) units = event.dwDelay;
            buffer[p] = uint8_t(head | units);
            buffer[p + 1] = key;
            p += 2;
        }
    }
    buffer[p] = 0;
    buffer[p + 1] = 0;
    std::copy(buffer.begin(), buffer.end(), out.begin());
    // One short event leaves p at 4, so the function returns 5.
    return int(p + 1);
}

}  // namespace pexon
