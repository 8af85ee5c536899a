// Driving the virtual devices from outside the program: plugging, button presses, injected
// failures and delays, the model, and the decoded device state. The control tool and tests
// use it; the program's library sees every change through the shared state folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "hidport/sim/SimStore.h"

namespace pexon::sim {

// Every operation returns an empty text on success and the reason otherwise.
class CSimControl {
public:
    explicit CSimControl(std::filesystem::path folder = CSimStore::DefaultFolder());

    std::string Plug(SimKind kind);
    std::string Unplug(SimKind kind);
    // A press of the device's own button ("dpi-up", "dpi-down", "mode" on the mouse).
    std::string Press(SimKind kind, std::string_view button);
    // The next `count` exchanges with the device fail.
    std::string FailNext(SimKind kind, uint32_t count);
    std::string SetDelay(SimKind kind, uint32_t ms);
    // Another model of the device (fields as ModelToJson writes them; missing ones take the
    // kind's defaults). The device comes back as new, plugged in again if it was.
    std::string SetModel(SimKind kind, const nlohmann::json& model);
    // Forgets everything about the device: it is new and plugged in.
    std::string Reset(SimKind kind);

    // {"device", "plugged", "failNext", "delayMs", "model", "state" (decoded memory)}.
    std::string State(SimKind kind, nlohmann::json& out) const;

    const CSimStore& Store() const { return m_store; }

private:
    CSimStore m_store;
};

}  // namespace pexon::sim
