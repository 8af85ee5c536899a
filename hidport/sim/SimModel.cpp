/*
 * Builds and validates device models. DefaultModel gives the shipped model of each kind, and
 * MouseModel swaps in another variant or sensor after checking them against TraitsOf and the
 * sensor table. ModelToJson writes only the fields that apply to the kind. ModelFromJson starts
 * from the default, overlays the fields present, rejects values outside their allowed sets and
 * turns JSON type errors into an error string. The sensor table is built once on first use and
 * shared by FindSensor and DpiOfCode, so the pointers FindSensor returns stay valid.
 */
#include "hidport/sim/SimModel.h"

#include "hidport/sim/SimHex.h"

namespace pexon::sim {

namespace {

constexpr uint16_t kVexaVendorId = 0x1209;

// Inclusive: Range(500, 4000, 250) gives the 15 values 500, 750, …, 4000.
std::vector<uint32_t> Range(uint32_t from, uint32_t to, uint32_t step) {
    std::vector<uint32_t> v;
    for (uint32_t x = from; x <= to; x += step) v.push_back(x);
    return v;
}

std::vector<uint32_t> Join(std::vector<uint32_t> a, std::initializer_list<uint32_t> b) {
    a.insert(a.end(), b);
    return a;
}

// stepCodes runs parallel to dpiSteps. For 0x3310, a 1600 step gets code 32; every other sensor
// numbers its steps from 1, so 800 at index 1 gets code 2.
SensorInfo MakeSensor(uint8_t number, uint16_t id, std::vector<uint32_t> steps, std::vector<uint32_t> levels) {
    SensorInfo s{number, id, std::move(steps), {}, std::move(levels)};
    for (size_t i = 0; i < s.dpiSteps.size(); ++i) {
        // This sensor takes its DPI in units of 50; the others take the step number.
        s.stepCodes.push_back(static_cast<uint8_t>(id == 0x3310 ? s.dpiSteps[i] / 50 : i + 1));
    }
    return s;
}

const std::vector<SensorInfo>& Sensors() {
    // The sensor numbers are 1..9 and 11, so FindSensor(10) returns null. Every factory level
    // appears among its own sensor's steps, which the mouse's FactoryReset relies on when it looks
    // up step codes.
    static const std::vector<SensorInfo> sensors{
        MakeSensor(1, 0x5050, {500, 750, 1000, 1250, 1375, 1500, 1750, 2000, 2500, 2750},
                   {750, 1000, 1500, 2000, 2500, 2750}),
        MakeSensor(2, 0x3050, {500, 750, 1000, 1250, 1500, 1750, 2000, 2500, 3000, 3500, 4000},
                   {750, 1000, 1500, 2000, 2500, 3000}),
        MakeSensor(3, 0x9800, Join(Range(500, 4000, 250), {4500, 5000, 6000, 7000, 8200, 16400}),
                   {1000, 1500, 2000, 3000, 5000, 8200}),
        MakeSensor(4, 0x3320, Join(Range(500, 3500, 250), {4000, 4500, 5000, 6000, 7000}),
                   {750, 1000, 1500, 2000, 2500, 3500}),
        MakeSensor(5, 0x3330, Join(Range(500, 3500, 250), {4000, 4500, 5000, 6000, 7200, 14400}),
                   {1000, 1500, 2000, 4000, 6000, 7200}),
        MakeSensor(6, 0x3360,
                   {500, 800, 1000, 1200, 1600, 2000, 2500, 2800, 3000, 3200, 3500, 4000, 4500, 5000, 6000, 7000,
                    8000, 9000, 10000, 12000, 24000},
                   {800, 1600, 3200, 5000, 8000, 12000}),
        MakeSensor(7, 0x3610, {400, 800, 1000, 1200, 1600, 2000, 2400, 2800, 3000, 3200, 4000, 4800, 5600, 6400},
                   {1000, 1600, 2000, 2400, 3000, 4000}),
        MakeSensor(8, 0x3212,
                   {500, 750, 1000, 1200, 1600, 2000, 2400, 3000, 3200, 3500, 4000, 4500, 5000, 5500, 6000, 7200},
                   {750, 1000, 1600, 2400, 3200, 7200}),
        MakeSensor(9, 0x3310, {500, 800, 1000, 1200, 1600, 2000, 2400, 3000, 3200, 3500, 4000, 4500, 5000},
                   {800, 1000, 1600, 2000, 3200, 5000}),
        MakeSensor(11, 0x3325, Join(Range(200, 5000, 100), {5500, 6000, 6500, 7000, 7500, 8000, 8500, 9000, 9500, 10000}),
                   {400, 800, 1600, 3200, 5000, 8000}),
    };
    return sensors;
}

}  // namespace

const char* KindName(SimKind kind) {
    switch (kind) {
    case SimKind::Mouse: return "mouse";
    case SimKind::Keyboard: return "keyboard";
    case SimKind::Pad: break;
    }
    // Pad, and any value outside the enum, both give "pad".
    return "pad";
}

std::optional<SimKind> KindFromName(std::string_view name) {
    // Matches exactly, so the names are case-sensitive.
    for (SimKind k : kAllKinds)
        if (name == KindName(k)) return k;
    return std::nullopt;
}

SimModel DefaultModel(SimKind kind) {
    // Fields a kind does not set keep the struct defaults; for example, the pad's macroBufferSize
    // stays 0.
    SimModel m;
    m.kind = kind;
    m.vendorId = kVexaVendorId;
    switch (kind) {
    case SimKind::Mouse:
        m.variant = 7;
        m.productId = 0x0001;
        m.product = "Vexa Gaming Mouse";
        // Byte 4 equals the variant, and MouseModel keeps it that way.
        m.identity = {0x56, 0x58, 0x4D, 0x53, 0x07, 0x01};
        m.sensorNumber = 6;
        m.macroBufferSize = 128;
        m.macroDelayUnitMs = 10;
        break;
    case SimKind::Keyboard:
        m.variant = 20;
        m.productId = 0x0002;
        m.product = "Vexa Gaming Keyboard";
        m.ledPage = 172;
        m.accessCode = {0x56, 0x58, 0x4B, 0x42};
        m.macroBufferSize = 128;
        break;
    case SimKind::Pad:
        m.variant = 40;
        m.productId = 0x0003;
        m.product = "Vexa Gaming Pad";
        m.identity = {0x56, 0x50};
        break;
    }
    return m;
}

// Variant 8 uses every default; 5 and 7 share one layout; any variant not listed gives nullopt.
std::optional<MouseTraits> TraitsOf(int variant) {
    MouseTraits t;
    switch (variant) {
    case 3:
        t.levelSlots = 6;
        t.matrixPayload = 1064;
        t.colourCount = 8;
        return t;
    case 8: return t;
    case 5:
    case 7:
        t.dpiForm = DpiForm::B;
        t.keyModes = 3;
        t.notifyKeyMode = true;
        return t;
    case 9:
        t.dpiForm = DpiForm::C;
        t.keyModes = 3;
        t.identityOffset = 53;
        t.identityLength = 5;
        t.notifyKeyMode = true;
        return t;
    default: return std::nullopt;
    }
}

std::optional<SimModel> MouseModel(int variant, std::optional<uint8_t> sensorNumber) {
    if (!TraitsOf(variant)) return std::nullopt;
    SimModel m = DefaultModel(SimKind::Mouse);
    m.variant = variant;
    // The identity byte follows the chosen variant.
    m.identity[4] = static_cast<uint8_t>(variant);
    // Without a sensor number, the default sensor 6 is kept.
    if (sensorNumber) {
        if (FindSensor(*sensorNumber) == nullptr) return std::nullopt;
        m.sensorNumber = *sensorNumber;
    }
    return m;
}

const SensorInfo* FindSensor(uint8_t number) {
    for (const SensorInfo& s : Sensors())
        if (s.number == number) return &s;
    return nullptr;
}

uint32_t DpiOfCode(const SensorInfo& sensor, uint8_t code) {
    // Linear search where the first match wins; an unknown code gives 0.
    for (size_t i = 0; i < sensor.stepCodes.size(); ++i)
        if (sensor.stepCodes[i] == code) return sensor.dpiSteps[i];
    return 0;
}

nlohmann::json ModelToJson(const SimModel& m) {
    nlohmann::json j{{"variant", m.variant},
                     {"vendorId", m.vendorId},
                     {"productId", m.productId},
                     {"product", m.product}};
    // The fields written per kind match the fields ModelFromJson reads for that kind.
    if (m.kind != SimKind::Keyboard) j["identity"] = ToHex(m.identity);
    if (m.kind == SimKind::Mouse) {
        j["sensor"] = m.sensorNumber;
        j["macroDelayUnitMs"] = m.macroDelayUnitMs;
        j["notifyCollection"] = m.notifyCollection;
    }
    if (m.kind == SimKind::Keyboard) {
        j["ledPage"] = m.ledPage;
        j["accessCode"] = ToHex(m.accessCode);
    }
    if (m.kind != SimKind::Pad) j["macroBufferSize"] = m.macroBufferSize;
    return j;
}

std::optional<SimModel> ModelFromJson(SimKind kind, const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "model is not an object";
        return std::nullopt;
    }
    try {
        SimModel m = DefaultModel(kind);
        if (kind == SimKind::Mouse) {
            // A missing variant keeps the default, 7.
            const int variant = j.value("variant", m.variant);
            std::optional<uint8_t> sensor;
            if (j.contains("sensor")) {
                const int number = j.at("sensor").get<int>();
                // The range is checked before the cast, so 300 is refused instead of wrapping to
                // 44.
                if (number < 0 || number > 0xFF) {
                    error = "no sensor number " + std::to_string(number);
                    return std::nullopt;
                }
                sensor = static_cast<uint8_t>(number);
            }
            auto chosen = MouseModel(variant, sensor);
            if (!chosen) {
                error = "no mouse variant " + std::to_string(variant) + " with that sensor";
                return std::nullopt;
            }
            // Replacing m with the chosen model brings in the new variant, its identity byte and
            // the sensor.
            m = *chosen;
            m.macroDelayUnitMs = j.value("macroDelayUnitMs", m.macroDelayUnitMs);
            // Checked after the overlay, so a default value passes too.
            if (m.macroDelayUnitMs != 1 && m.macroDelayUnitMs != 10) {
                error = "macroDelayUnitMs must be 1 or 10";
                return std::nullopt;
            }
            m.notifyCollection = j.value("notifyCollection", m.notifyCollection);
        } else if (j.value("variant", m.variant) != m.variant) {
            error = std::string("the ") + KindName(kind) + " has only variant " + std::to_string(m.variant);
            return std::nullopt;
        }
        m.vendorId = j.value("vendorId", m.vendorId);
        m.productId = j.value("productId", m.productId);
        m.product = j.value("product", m.product);
        if (j.contains("identity")) {
            const auto bytes = FromHex(j.at("identity").get<std::string>());
            // The length must equal the kind's default identity length: 6 for a mouse, 2 for a
            // pad. A mouse identity given here also replaces the variant byte that MouseModel
            // wrote.
            if (!bytes || bytes->size() != m.identity.size()) {
                error = "identity must be " + std::to_string(m.identity.size()) + " hex bytes";
                return std::nullopt;
            }
            m.identity = *bytes;
        }
        if (kind == SimKind::Keyboard) {
            m.ledPage = j.value("ledPage", m.ledPage);
            if (j.contains("accessCode")) {
                const auto bytes = FromHex(j.at("accessCode").get<std::string>());
                if (!bytes || bytes->size() != 4) {
                    error = "accessCode must be 4 hex bytes";
                    return std::nullopt;
                }
                std::copy(bytes->begin(), bytes->end(), m.accessCode.begin());
            }
        }
        if (kind != SimKind::Pad) {
            m.macroBufferSize = j.value("macroBufferSize", m.macroBufferSize);
            // Applies to mouse and keyboard only; the pad never reads the field.
            if (m.macroBufferSize != 128 && m.macroBufferSize != 256) {
                error = "macroBufferSize must be 128 or 256";
                return std::nullopt;
            }
        }
        return m;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("bad model value: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace pexon::sim
