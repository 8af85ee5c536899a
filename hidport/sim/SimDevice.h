// One virtual device: its memory (kept across plugging and program runs), the state it loses
// when unplugged, and the device side of its reports. Every operation returns 0 or an errno
// value: EINVAL for a report the device does not have or of the wrong length, EPIPE for one
// the device refuses (it stalls the request, as hardware does), EACCES for configuration
// traffic the device is not ready for.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hidport/sim/SimModel.h"

namespace pexon::sim {

using InputReports = std::vector<std::vector<uint8_t>>;

class CSimDevice {
public:
    explicit CSimDevice(SimModel model) : m_model(std::move(model)) {}
    virtual ~CSimDevice() = default;
    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    const SimModel& Model() const { return m_model; }

    // Memory as it leaves the factory.
    virtual void FactoryReset() = 0;
    // Memory as SaveMemory wrote it; false with a reason when it is damaged (the device then
    // keeps its factory memory).
    virtual bool LoadMemory(const nlohmann::json& memory, std::string& error) = 0;
    virtual nlohmann::json SaveMemory() const = 0;
    // State lost on unplugging (a missing or damaged one reads as just powered on).
    virtual void LoadVolatile(const nlohmann::json&) {}
    virtual nlohmann::json SaveVolatile() const { return nlohmann::json::object(); }

    virtual int GetFeature(uint8_t reportId, std::span<uint8_t> payload) = 0;
    virtual int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) = 0;
    virtual int GetInputReport(uint8_t, std::span<uint8_t>) { return EINVAL; }
    // A press of one of the device's own buttons; the input reports it sends are appended to
    // `reports` (id byte first). EINVAL for a button the device does not have.
    virtual int Press(std::string_view button, InputReports& reports);
    virtual std::vector<std::string> Buttons() const { return {}; }

    // The memory decoded into settings, for the control tool and tests.
    virtual nlohmann::json Decoded() const = 0;

protected:
    // Reads a hex field of exactly `size` bytes from `memory`.
    static bool LoadBytes(const nlohmann::json& memory, const char* key, size_t size, std::vector<uint8_t>& out,
                          std::string& error);

private:
    SimModel m_model;
};

std::unique_ptr<CSimDevice> MakeDevice(const SimModel& model);

// Little helpers shared by the device models' decoders.
std::string ColourHex(uint8_t red, uint8_t green, uint8_t blue);
std::string Hex32(uint32_t value);

}  // namespace pexon::sim
