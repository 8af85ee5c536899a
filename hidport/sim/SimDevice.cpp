/*
 * Holds the parts shared by the virtual devices: the default reply to button presses, and reading
 * hex memory fields with a length check. It also builds the right device class for a model and
 * provides small text formatters for the decoders.
 */
#include "hidport/sim/SimDevice.h"

#include <cerrno>
#include <cstdio>

#include "hidport/sim/SimHex.h"
#include "hidport/sim/SimKeyboard.h"
#include "hidport/sim/SimMouse.h"
#include "hidport/sim/SimPad.h"

namespace pexon::sim {

// A device without buttons rejects every press.
int CSimDevice::Press(std::string_view, InputReports&) { return EINVAL; }

bool CSimDevice::LoadBytes(const nlohmann::json& memory, const char* key, size_t size, std::vector<uint8_t>& out,
                           std::string& error) {
    const auto it = memory.find(key);
    if (it == memory.end() || !it->is_string()) {
        error = std::string("memory field ") + key + " is missing";
        return false;
    }
    // `out` is left untouched on any failure, so the caller's buffer keeps its old contents.
    auto bytes = FromHex(it->get<std::string>());
    if (!bytes || bytes->size() != size) {
        error = std::string("memory field ") + key + " is not " + std::to_string(size) + " hex bytes";
        return false;
    }
    out = std::move(*bytes);
    return true;
}

std::unique_ptr<CSimDevice> MakeDevice(const SimModel& model) {
    std::unique_ptr<CSimDevice> device;
    switch (model.kind) {
    case SimKind::Mouse: device = std::make_unique<CSimMouse>(model); break;
    case SimKind::Keyboard: device = std::make_unique<CSimKeyboard>(model); break;
    case SimKind::Pad: device = std::make_unique<CSimPad>(model); break;
    }
    // Every new device starts from factory memory before anything is loaded into it.
    device->FactoryReset();
    return device;
}

std::string ColourHex(uint8_t red, uint8_t green, uint8_t blue) {
    char text[8];
    // Six hex digits and the terminator fit in eight bytes.
    std::snprintf(text, sizeof text, "%02x%02x%02x", red, green, blue);
    return text;
}

std::string Hex32(uint32_t value) {
    char text[12];
    // "0x" plus eight digits and the terminator need 11 of the 12 bytes.
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

}  // namespace pexon::sim
