// The virtual mouse pad: one feature report (0x30) with its identity and its lighting.
#pragma once

#include "hidport/sim/SimDevice.h"

namespace pexon::sim {

class CSimPad : public CSimDevice {
public:
    explicit CSimPad(SimModel model);

    void FactoryReset() override;
    bool LoadMemory(const nlohmann::json& memory, std::string& error) override;
    nlohmann::json SaveMemory() const override;

    int GetFeature(uint8_t reportId, std::span<uint8_t> payload) override;
    int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) override;

    nlohmann::json Decoded() const override;

private:
    std::vector<uint8_t> m_general;
};

}  // namespace pexon::sim
