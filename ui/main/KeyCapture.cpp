#include "ui/main/KeyCapture.h"

#include "keys/KeyEntry.h"
#include "ui/framework/VirtualKeys.h"

namespace pexon {

CaptureMemory& KeyCaptureMemory() {
    static CaptureMemory memory;
    return memory;
}

bool CKeyCapture::OnKeyEvent(std::uint32_t nKey, bool bRelease) {
    // Codes outside a byte cannot be stored in the combination; 0 is no key at all.
    if (nKey == 0 || nKey > 0xFF) {
        return false;
    }
    CaptureMemory& memory = KeyCaptureMemory();
    if (memory.nKey == nKey && memory.bRelease == bRelease) {
        return false;  // auto-repeat of a held key
    }
    memory = {nKey, bRelease};
    if (bRelease) {
        return false;
    }
    // A combination holds at most three parts; the next press starts a new one.
    if (m_bSingleKey || CountParts() >= 3) {
        Clear();
    }
    AddKey(std::uint8_t(nKey));
    return true;
}

std::uint32_t CKeyCapture::Combination() const {
    return std::uint32_t(m_bModifier) | (std::uint32_t(m_key1) << 8) | (std::uint32_t(m_key2) << 16);
}

int CKeyCapture::CountParts() const {
    // Left and right of one kind of modifier count once.
    int nParts = 0;
    nParts += m_key1 != 0;
    nParts += m_key2 != 0;
    nParts += (m_bModifier & (kModLCtrl | kModRCtrl)) != 0;
    nParts += (m_bModifier & (kModLWin | kModRWin)) != 0;
    nParts += (m_bModifier & (kModLAlt | kModRAlt)) != 0;
    nParts += (m_bModifier & (kModLShift | kModRShift)) != 0;
    return nParts;
}

void CKeyCapture::Clear() {
    m_bModifier = 0;
    m_key1 = 0;
    m_key2 = 0;
}

void CKeyCapture::AddKey(std::uint8_t nKey) {
    switch (nKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
        m_bModifier |= kModLShift;
        return;
    case VK_CONTROL:
    case VK_LCONTROL:
        m_bModifier |= kModLCtrl;
        return;
    case VK_MENU:
    case VK_LMENU:
        m_bModifier |= kModLAlt;
        return;
    case VK_LWIN:
        m_bModifier |= kModLWin;
        return;
    case VK_RWIN:
        m_bModifier |= kModRWin;
        return;
    case VK_RSHIFT:
        m_bModifier |= kModRShift;
        return;
    case VK_RCONTROL:
        m_bModifier |= kModRCtrl;
        return;
    case VK_RMENU:
        m_bModifier |= kModRAlt;
        return;
    default:
        break;
    }
    if (m_key1 == 0 || m_key1 == nKey) {
        m_key1 = nKey;
    } else if (m_key2 == 0) {
        m_key2 = nKey;
    }
    // A third key has no place and is dropped.
}

}  // namespace pexon
