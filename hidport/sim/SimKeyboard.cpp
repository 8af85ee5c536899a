/*
 * Simulates the keyboard's feature-report protocol over four byte buffers (on-board settings, key
 * matrix, macro pages, game-group LED pages) plus two volatile values: the access flag and the
 * pending answer. FactoryReset fills the buffers, LoadMemory and SaveMemory carry them to and from
 * hex text in JSON, and LoadVolatile and SaveVolatile do the same for the access flag and answer.
 * SetFeature sends the command report to Message and the data report to Command, matched by report
 * id and exact payload length. GetFeature reads back either the answer or the access flag. Message
 * must grant access before a profile request or any Command succeeds.
 */
#include "hidport/sim/SimKeyboard.h"

#include <algorithm>
#include <cerrno>

#include "hidport/sim/SimDescriptor.h"
#include "hidport/sim/SimHex.h"

namespace pexon::sim {

namespace {

// The on-board block is 8 global bytes followed by two 64-byte profiles at offsets 8 and 72, so 8
// + 2 × 64 = 136 = kKeyboardOnboardBytes.
constexpr size_t kGlobalBytes = 8;
constexpr size_t kProfileBytes = 64;

// A new on-board profile: steady red lighting, middle speed and brightness.
void FactoryProfile(std::vector<uint8_t>& onboard, size_t at) {
    onboard[at + 0] = 1;
    onboard[at + 5] = 4;
    onboard[at + 6] = 4;
    // Colour c starts at at + 7 + c × 3, and offset +2 is its red byte; 13 colours reach byte 45,
    // and the remaining four of the 17 decoded colours stay black.
    for (size_t c = 0; c < 13; ++c) onboard[at + 7 + c * 3 + 2] = 0xFF;  // colours as blue, green, red
    // Bytes 60 and 63 are the red bytes of the two extra colours that DecodedProfile reads at 58
    // and 61.
    onboard[at + 60] = 0xFF;
    onboard[at + 63] = 0xFF;
}

}  // namespace

CSimKeyboard::CSimKeyboard(SimModel model) : CSimDevice(std::move(model)) {}

void CSimKeyboard::FactoryReset() {
    // Zeroing the whole block first is what lets FactoryProfile set only its non-zero bytes.
    m_onboard.assign(kKeyboardOnboardBytes, 0);
    m_onboard[1] = 0x14;  // the firmware's own global bytes: family and revision
    m_onboard[2] = 0x01;
    FactoryProfile(m_onboard, kGlobalBytes);
    FactoryProfile(m_onboard, kGlobalBytes + kProfileBytes);
    m_matrix.assign(kKeyboardMatrixBytes, 0);
    // 4 pages × 1024 = 4096 macro bytes; the LED area is 2 × 792 = 1584 bytes.
    m_macros.assign(kKeyboardMacroPageBytes * kKeyboardMacroPages, 0);
    m_leds.assign(kKeyboardLedPageBytes * kKeyboardLedPages, 0);
    // A reset drops access, so the access command has to be sent again before any configuration.
    m_access = false;
    m_answer.clear();
}

// All four keys are parsed into temporaries, each with its expected length, and the members are
// replaced only after every one succeeds. A bad key therefore leaves the current memory untouched.
bool CSimKeyboard::LoadMemory(const nlohmann::json& memory, std::string& error) {
    std::vector<uint8_t> onboard, matrix, macros, leds;
    if (!LoadBytes(memory, "onboard", kKeyboardOnboardBytes, onboard, error) ||
        !LoadBytes(memory, "matrix", kKeyboardMatrixBytes, matrix, error) ||
        !LoadBytes(memory, "macros", kKeyboardMacroPageBytes * kKeyboardMacroPages, macros, error) ||
        !LoadBytes(memory, "leds", kKeyboardLedPageBytes * kKeyboardLedPages, leds, error))
        return false;
    m_onboard = std::move(onboard);
    m_matrix = std::move(matrix);
    m_macros = std::move(macros);
    m_leds = std::move(leds);
    return true;
}

nlohmann::json CSimKeyboard::SaveMemory() const {
    return {{"onboard", ToHex(m_onboard)}, {"matrix", ToHex(m_matrix)}, {"macros", ToHex(m_macros)}, {"leds", ToHex(m_leds)}};
}

void CSimKeyboard::LoadVolatile(const nlohmann::json& state) {
    // Never fails: a non-object state, or one without "access", leaves access off.
    m_access = state.is_object() && state.value("access", false);
    std::string ignored;
    // A missing or malformed answer is treated as nothing asked; the error text is thrown away.
    if (!LoadBytes(state, "answer", kKeyboardDataBytes, m_answer, ignored)) m_answer.clear();
}

nlohmann::json CSimKeyboard::SaveVolatile() const {
    nlohmann::json j{{"access", m_access}};
    // The answer is left out when empty, so a later LoadVolatile restores the same nothing-asked
    // state.
    if (!m_answer.empty()) j["answer"] = ToHex(m_answer);
    return j;
}

int CSimKeyboard::GetFeature(uint8_t reportId, std::span<uint8_t> payload) {
    // A read of the data report returns the stored answer, or zeros if no profile was requested.
    // m_answer is only ever set at exactly kKeyboardDataBytes, so the copy fills the payload.
    if (reportId == kKeyboardDataReportId && payload.size() == kKeyboardDataBytes) {
        if (m_answer.empty()) std::fill(payload.begin(), payload.end(), 0);
        else std::copy(m_answer.begin(), m_answer.end(), payload.begin());
        return 0;
    }
    if (reportId == kKeyboardCmdReportId && payload.size() == kKeyboardCmdBytes) {
        std::fill(payload.begin(), payload.end(), 0);
        // A read of the command report shows only whether access is held, in byte 0.
        payload[0] = m_access ? 1 : 0;
        return 0;
    }
    // Any other report id, or a payload of the wrong length, is refused with EINVAL.
    return EINVAL;
}

int CSimKeyboard::SetFeature(uint8_t reportId, std::span<const uint8_t> payload) {
    // Routing depends on the length as well as the id, so a short or long payload is refused
    // instead of being parsed.
    if (reportId == kKeyboardCmdReportId && payload.size() == kKeyboardCmdBytes) return Message(payload);
    if (reportId == kKeyboardDataReportId && payload.size() == kKeyboardDataBytes) return Command(payload);
    return EINVAL;
}

int CSimKeyboard::Message(std::span<const uint8_t> payload) {
    if (payload[0] == kKeyboardAccess) {
        // A mismatched code also clears any access granted earlier.
        m_access = std::equal(payload.begin() + 1, payload.end(), Model().accessCode.begin());
        return m_access ? 0 : EPIPE;
    }
    if (payload[0] == kKeyboardGetProfile) {
        if (!m_access) return EACCES;
        // The answer is the 7-byte header with the request code in byte 0, followed by all 136
        // on-board bytes; kKeyboardDataBytes must be at least 143.
        m_answer.assign(kKeyboardDataBytes, 0);
        m_answer[0] = kKeyboardGetProfile;
        std::copy(m_onboard.begin(), m_onboard.end(), m_answer.begin() + kKeyboardHeaderBytes);
        return 0;
    }
    // Unknown messages get EPIPE.
    return EPIPE;
}

int CSimKeyboard::Command(std::span<const uint8_t> p) {
    if (!m_access) return EACCES;
    // Every data command carries a 7-byte header: byte 0 is the command, byte 1 the page and byte
    // 3 the mark, and the payload follows.
    const auto data = p.subspan(kKeyboardHeaderBytes);
    const uint8_t page = p[1];
    switch (p[0]) {
    case kKeyboardSetProfile:
        // The profile write needs page 0 and a zero byte 3, not the data mark.
        if (page != 0 || p[3] != 0) return EPIPE;
        // The global bytes after the active profile belong to the firmware.
        std::copy_n(data.begin(), 1, m_onboard.begin());
        // Only byte 0 (the active profile) and bytes 8..135 are taken, meaning 136 − 8 = 128 bytes
        // from data[8]; the host's bytes 1..7 are ignored.
        std::copy_n(data.begin() + kGlobalBytes, kKeyboardOnboardBytes - kGlobalBytes, m_onboard.begin() + kGlobalBytes);
        return 0;
    case kKeyboardSetKeyMatrix:
        // The matrix is written whole, in one 1024-byte page.
        if (page != kKeyboardMatrixPage || p[3] != kKeyboardDataMark) return EPIPE;
        std::copy_n(data.begin(), kKeyboardMatrixBytes, m_matrix.begin());
        return 0;
    case kKeyboardSetMacroData: {
        // Macro pages are 4 apart starting at 0xCC: 0xCC, 0xD0, 0xD4 and 0xD8 give indexes 0..3. A
        // page between them fails the modulo test.
        if (p[3] != kKeyboardDataMark || page < kKeyboardFirstMacroPage || (page - kKeyboardFirstMacroPage) % 4 != 0)
            return EPIPE;
        const size_t index = (page - kKeyboardFirstMacroPage) / 4u;
        // 0xDC would give index 4, which is past the four pages.
        if (index >= kKeyboardMacroPages) return EPIPE;
        // Each macro page replaces its own 1024-byte slice of m_macros.
        std::copy_n(data.begin(), kKeyboardMacroPageBytes, m_macros.begin() + static_cast<std::ptrdiff_t>(index * kKeyboardMacroPageBytes));
        return 0;
    }
    case kKeyboardSetLedMatrix: {
        const uint8_t first = Model().ledPage;
        // Only the model's ledPage and ledPage + 4 are accepted, for example 172 and 176 for the
        // default model; the uint8_t cast makes the second page wrap past 255.
        if (p[3] != kKeyboardDataMark || (page != first && page != static_cast<uint8_t>(first + 4))) return EPIPE;
        const size_t index = page == first ? 0 : 1;
        // Each page is one 792-byte half of m_leds.
        std::copy_n(data.begin(), kKeyboardLedPageBytes, m_leds.begin() + static_cast<std::ptrdiff_t>(index * kKeyboardLedPageBytes));
        return 0;
    }
    // Unknown commands get EPIPE, even with access held.
    default: return EPIPE;
    }
}

}  // namespace pexon::sim
