/*
 * Builds a key combination from key events: one modifier byte and up to two keys. OnKeyEvent drops
 * a repeat of the last event and drops releases. A press kComboGapMs or more after the previous
 * press, or one that StartsNewCombination rejects, clears the combination first. The key is then
 * added as a modifier bit, the first key or the second key.
 */
#include "ui/pages/picker/PickerCapture.h"

#include "keys/KeyEntry.h"
#include "platform/TickCount.h"

namespace pexon {
namespace {

// Modifier bits that, once in the combination, make a further press of the modifier start a
// new one: a modifier is taken only after those earlier in the order Ctrl, Win, Alt, Shift,
// and never twice.
std::uint8_t HeldMask(std::uint32_t nKey) {
    constexpr std::uint8_t kCtrl = kModLCtrl | kModRCtrl;
    constexpr std::uint8_t kWin = kModLWin | kModRWin;
    constexpr std::uint8_t kAlt = kModLAlt | kModRAlt;
    constexpr std::uint8_t kShift = kModLShift | kModRShift;
    switch (nKey) {
    // A modifier continues the combination only while no modifier at or after it in that order is
    // held: Win after Ctrl goes on, but Alt after Shift starts over.
    case 17: case 0xA2: case 0xA3: return kCtrl | kWin | kAlt | kShift;
    case 91: case 92: return kWin | kAlt | kShift;
    case 18: case 0xA4: case 0xA5: return kAlt | kShift;
    case 16: case 0xA0: case 0xA1: return kShift;
    default: return 0;
    }
}

}  // namespace

PickerCaptureMemory& SharedPickerCaptureMemory() {
    static PickerCaptureMemory memory;
    return memory;
}

std::uint8_t CPickerCapture::ModifierBit(std::uint32_t nKey) {
    switch (nKey) {
    case 16: case 0xA0: return kModLShift;
    case 17: case 0xA2: return kModLCtrl;
    case 18: case 0xA4: return kModLAlt;
    case 91: return kModLWin;
    case 92: return kModRWin;
    case 0xA1: return kModRShift;
    case 0xA3: return kModRCtrl;
    case 0xA5: return kModRAlt;
    default: return 0;
    }
}

bool CPickerCapture::StartsNewCombination(std::uint8_t nKey, bool bLate) const {
    if (bLate) return true;
    if (ModifierBit(nKey) != 0) {
        return (m_bModifier & HeldMask(nKey)) != 0 || nKey == m_key1 || nKey == m_key2;
    }
    // A third ordinary key starts over: after A and B, a press of C clears both and becomes the
    // first key.
    return m_key1 != 0 && m_key2 != 0;
}

bool CPickerCapture::OnKeyEvent(std::uint32_t nKey, bool bRelease) {
    if (nKey == 0 || nKey > 0xFF) return false;
    // The same key in the same state as the last event, such as a held key repeating, is ignored.
    if (nKey == m_memory.nKey && bRelease == m_memory.bRelease) return false;
    m_memory.nKey = nKey;
    m_memory.bRelease = bRelease;
    if (bRelease) return false;

    const std::uint64_t now = GetTickCount64();
    const bool bLate = m_memory.lastPress && now - *m_memory.lastPress >= kComboGapMs;
    m_memory.lastPress = now;

    const auto key = static_cast<std::uint8_t>(nKey);
    if (StartsNewCombination(key, bLate)) Clear();
    if (const std::uint8_t bit = ModifierBit(key)) {
        m_bModifier |= bit;
    } else if (m_key1 == 0 || m_key1 == key) {
        m_key1 = key;
    } else if (m_key2 == 0) {
        m_key2 = key;
    }
    return true;
}

}  // namespace pexon
