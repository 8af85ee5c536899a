/*
 * Simulates a mouse pad whose whole state is one buffer of kPadGeneralBytes, exchanged as a single
 * feature report. The first two bytes are identity, copied from the model on reset and kept
 * through every host write; the rest is lighting. Get and set accept only the pad's report id with
 * an exact payload size and return EINVAL otherwise, and Decoded reads the same buffer back as
 * effect, level, parameter and seven RGB colours.
 */
#include "hidport/sim/SimPad.h"

#include <algorithm>
#include <cerrno>

#include "hidport/sim/SimDescriptor.h"
#include "hidport/sim/SimHex.h"

namespace pexon::sim {

namespace {

constexpr size_t kIdentityBytes = 2;
constexpr size_t kEffectByte = 2;
constexpr size_t kLevelByte = 3;  // bits 7..4 level code, 3..0 parameter
constexpr size_t kColourInfoByte = 4;
constexpr size_t kColoursByte = 5;
constexpr size_t kColours = 7;

}  // namespace

CSimPad::CSimPad(SimModel model) : CSimDevice(std::move(model)) {}

void CSimPad::FactoryReset() {
    m_general.assign(kPadGeneralBytes, 0);
    std::copy_n(Model().identity.begin(), kIdentityBytes, m_general.begin());
    m_general[kEffectByte] = 1;
    // 0x42 decodes as level 4 with parameter 2.
    m_general[kLevelByte] = 0x42;
    m_general[kColoursByte] = 0xFF;  // red
}

bool CSimPad::LoadMemory(const nlohmann::json& memory, std::string& error) {
    std::vector<uint8_t> general;
    // The loaded bytes replace the state only after LoadBytes succeeds, so a failed load leaves
    // the pad as it was.
    if (!LoadBytes(memory, "general", kPadGeneralBytes, general, error)) return false;
    m_general = std::move(general);
    return true;
}

nlohmann::json CSimPad::SaveMemory() const { return {{"general", ToHex(m_general)}}; }

int CSimPad::GetFeature(uint8_t reportId, std::span<uint8_t> payload) {
    if (reportId != kPadGeneralReportId || payload.size() != kPadGeneralBytes) return EINVAL;
    std::copy(m_general.begin(), m_general.end(), payload.begin());
    return 0;
}

int CSimPad::SetFeature(uint8_t reportId, std::span<const uint8_t> payload) {
    if (reportId != kPadGeneralReportId || payload.size() != kPadGeneralBytes) return EINVAL;
    // The identity is the pad's own; everything after it is lighting.
    std::copy(payload.begin() + kIdentityBytes, payload.end(), m_general.begin() + kIdentityBytes);
    return 0;
}

nlohmann::json CSimPad::Decoded() const {
    nlohmann::json colours = nlohmann::json::array();
    for (size_t i = 0; i < kColours; ++i) {
        const size_t at = kColoursByte + i * 3;
        colours.push_back(ColourHex(m_general[at], m_general[at + 1], m_general[at + 2]));
    }
    return {{"identity", ToHex(std::span(m_general).first(kIdentityBytes))},
            {"effect", m_general[kEffectByte]},
            {"level", m_general[kLevelByte] >> 4},
            {"parameter", m_general[kLevelByte] & 0x0F},
            {"colourInfo", m_general[kColourInfoByte]},
            {"colours", colours}};
}

}  // namespace pexon::sim
