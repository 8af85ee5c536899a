// Key capture of the message window: key events become one combination packed as the
// function picker packs it (byte 0 modifier bits, byte 1 first key, byte 2 second key).
// Plain C++, so the rules can be driven without a window.
#pragma once

#include <cstdint>

namespace pexon {

// The last key event key capture handled, kept for the life of the program and shared by
// every message window: a held key repeats its press, and only the first press counts.
struct CaptureMemory {
    std::uint32_t nKey = 0;
    bool bRelease = false;
};

CaptureMemory& KeyCaptureMemory();

class CKeyCapture {
public:
    // Every new press starts a new combination, so the result holds one key or one modifier.
    void SetSingleKey(bool bSingleKey) { m_bSingleKey = bSingleKey; }
    bool IsSingleKey() const { return m_bSingleKey; }

    // One key event: nKey is the virtual-key code, with right Ctrl, Alt and Shift as 0xA3,
    // 0xA5 and 0xA1. False when the event left the combination as it was (a repeat, a
    // release, a code that is no key) so nothing needs showing.
    bool OnKeyEvent(std::uint32_t nKey, bool bRelease);

    std::uint32_t Combination() const;
    std::uint8_t Modifiers() const { return m_bModifier; }
    std::uint8_t Key1() const { return m_key1; }
    std::uint8_t Key2() const { return m_key2; }

private:
    int CountParts() const;
    void Clear();
    void AddKey(std::uint8_t nKey);

    bool m_bSingleKey = false;
    std::uint8_t m_bModifier = 0;
    std::uint8_t m_key1 = 0;
    std::uint8_t m_key2 = 0;
};

}  // namespace pexon
