// What a virtual device is: its kind, firmware variant, USB identity, product string and the
// identity bytes and sensor it reports. One small table holds the shipped models; a test or
// the control tool picks another variant or sensor through SetModel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexon::sim {

enum class SimKind { Mouse, Keyboard, Pad };
inline constexpr std::array<SimKind, 3> kAllKinds{SimKind::Mouse, SimKind::Keyboard, SimKind::Pad};

const char* KindName(SimKind kind);  // "mouse", "keyboard", "pad"
std::optional<SimKind> KindFromName(std::string_view name);

struct SimModel {
    SimKind kind = SimKind::Mouse;
    int variant = 0;  // mouse firmware 3, 5, 7, 8 or 9; keyboard 20; pad 40
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string product;            // USB product string
    std::vector<uint8_t> identity;  // mouse: 6 bytes (variant 9 reports the first 5); pad: 2
    uint8_t sensorNumber = 0;       // mouse: the number it reports for its sensor
    uint8_t ledPage = 0;            // keyboard: first page of the game-group colours
    std::array<uint8_t, 4> accessCode{};  // keyboard: expected before configuration traffic
    uint32_t macroBufferSize = 0;   // bytes per device macro buffer
    uint32_t macroDelayUnitMs = 0;  // mouse: unit of the short delay form (10 or 1)
    bool notifyCollection = true;   // mouse: some mice have no notification collection
};

// The shipped model of a kind.
SimModel DefaultModel(SimKind kind);

// A model of another variant (mouse 3, 5, 7, 8, 9) or sensor number; nullopt for a variant or
// sensor the device family does not have.
std::optional<SimModel> MouseModel(int variant, std::optional<uint8_t> sensorNumber = std::nullopt);

nlohmann::json ModelToJson(const SimModel& model);
// Missing fields take the defaults of the kind's variant; a wrong value gives nullopt and a
// reason in `error`.
std::optional<SimModel> ModelFromJson(SimKind kind, const nlohmann::json& json, std::string& error);

// How each mouse variant lays out its reports.
enum class DpiForm { A, B, C };
struct MouseTraits {
    DpiForm dpiForm = DpiForm::A;
    uint32_t levelSlots = 8;      // DPI levels in the general data
    uint32_t keyModes = 1;        // key modes in the key matrix
    uint32_t matrixPayload = 1144;
    uint32_t identityOffset = 52;  // where the identity sits in the general data
    uint32_t identityLength = 6;
    uint32_t colourCount = 7;      // effect colours from byte 22
    bool notifyKeyMode = false;    // notification byte 0: key mode (else the rate code)
};
std::optional<MouseTraits> TraitsOf(int mouseVariant);

// The sensors a mouse can carry.
struct SensorInfo {
    uint8_t number = 0;      // what the mouse reports
    uint16_t sensorId = 0;   // the sensor's identifier
    std::vector<uint32_t> dpiSteps;
    std::vector<uint8_t> stepCodes;       // device code of each step
    std::vector<uint32_t> factoryLevels;  // DPI of the levels after a factory reset
};
const SensorInfo* FindSensor(uint8_t number);
// DPI of a step code, 0 for a code the sensor does not have.
uint32_t DpiOfCode(const SensorInfo& sensor, uint8_t code);

}  // namespace pexon::sim
