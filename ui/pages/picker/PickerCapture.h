// Key capture of the function picker: key events become one combination of modifiers and up
// to two keys, packed as byte 0 modifier bits, byte 1 first key, byte 2 second key (byte 3
// stays 0). Its rules differ from the message window's key capture: modifiers must come in
// the order Ctrl, Win, Alt, Shift to build one combination, a press a second or more after
// the previous one starts afresh, and the last event and press time are shared by every
// picker the program opens. Plain C++, so the rules can be driven without a window; the time
// comes from the tick count.
#pragma once

#include <cstdint>
#include <optional>

namespace pexon {

// What the picker's capture remembers across pickers: the last key event (a held key repeats
// its press, and only the first press counts) and the tick count of the last press.
struct PickerCaptureMemory {
    std::uint32_t nKey = 0;
    bool bRelease = false;
    std::optional<std::uint64_t> lastPress;
};

// The one memory every picker of the program shares.
PickerCaptureMemory& SharedPickerCaptureMemory();

// A press this many milliseconds or more after the previous one starts a new combination.
inline constexpr std::uint64_t kComboGapMs = 1000;

class CPickerCapture {
public:
    explicit CPickerCapture(PickerCaptureMemory& memory = SharedPickerCaptureMemory()) : m_memory(memory) {}

    // One key event: nKey is the virtual-key code, with right Ctrl, Alt and Shift as 0xA3,
    // 0xA5 and 0xA1. False when the combination stayed as it was (a repeated event, a
    // release, a code that is no key), so nothing needs showing.
    bool OnKeyEvent(std::uint32_t nKey, bool bRelease);

    // 0 while nothing is captured.
    std::uint32_t Combination() const { return m_bModifier | (std::uint32_t(m_key1) << 8) | (std::uint32_t(m_key2) << 16); }
    std::uint8_t Modifiers() const { return m_bModifier; }
    std::uint8_t Key1() const { return m_key1; }
    std::uint8_t Key2() const { return m_key2; }
    void Clear() { m_bModifier = m_key1 = m_key2 = 0; }

    // The modifier bit of a modifier key code (16, 17, 18, 91, 92, 0xA0..0xA5); 0 for any
    // other code.
    static std::uint8_t ModifierBit(std::uint32_t nKey);

private:
    bool StartsNewCombination(std::uint8_t nKey, bool bLate) const;

    PickerCaptureMemory& m_memory;
    std::uint8_t m_bModifier = 0;
    std::uint8_t m_key1 = 0;
    std::uint8_t m_key2 = 0;
};

}  // namespace pexon
