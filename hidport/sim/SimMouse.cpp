/*
 * Simulates a mouse that holds three feature buffers: general data (rate, sensor, DPI levels,
 * lighting, identity), mode data (current key mode and per-mode rates) and the key matrix, plus
 * the last notification. The model's variant picks MouseTraits at construction, and these fix the
 * level count, DPI encoding, matrix size and identity position. Get/SetFeature move whole buffers
 * by report id at exact lengths; SetFeature keeps the firmware-owned bits and refuses a matrix
 * whose tail does not match this mouse's identity. Press edits the buffers for the DPI and mode
 * buttons, then calls Notify, which records the key mode or rate and the current level's position
 * among enabled levels.
 */
#include "hidport/sim/SimMouse.h"

#include <algorithm>
#include <cerrno>

#include "hidport/sim/SimDescriptor.h"
#include "hidport/sim/SimHex.h"

namespace pexon::sim {

namespace {

// Mode data: current key mode, then the rate codes of the three key modes.
constexpr size_t kModeKeyModeByte = 0;
constexpr uint8_t kMaxRateCode = 4;  // 1000 Hz
// Mode data always holds rates for three key modes, even on a mouse with one.
constexpr uint32_t kKeyModesInModeData = 3;

// Key codes of a new mouse: left, right, middle, forward, back, DPI up, DPI down, then off.
constexpr std::array<uint32_t, 10> kFactoryKeys{0xF010, 0xF110, 0xF210, 0xF410, 0xF310,
                                                0x2040, 0x4040, 0x0150, 0x0150, 0x0150};
// Level colour codes of a new mouse: red, yellow, green, cyan, blue, magenta, then none.
constexpr std::array<uint8_t, 8> kFactoryLevelColours{1, 5, 2, 4, 3, 6, 0, 0};

uint8_t HighNibble(uint8_t b) { return b >> 4; }
uint8_t WithHighNibble(uint8_t b, uint8_t v) { return static_cast<uint8_t>((v << 4) | (b & 0x0F)); }
uint8_t WithLowNibble(uint8_t b, uint8_t v) { return static_cast<uint8_t>((b & 0xF0) | (v & 0x0F)); }

}  // namespace

// TraitsOf is dereferenced without a check, so the model's variant must be one it accepts;
// MouseModel and ModelFromJson only produce such variants.
CSimMouse::CSimMouse(SimModel model) : CSimDevice(std::move(model)), m_traits(*TraitsOf(Model().variant)) {}

void CSimMouse::FactoryReset() {
    const SimModel& model = Model();
    // The model's sensor number must be in the sensor table, because the pointer is used below
    // without a check.
    const SensorInfo* sensor = FindSensor(model.sensorNumber);
    m_general.assign(kMouseGeneralBytes, 0);
    m_general[kMouseRateByte] = 0x41;  // 1000 Hz; the low nibble is the firmware's own
    // The sensor number goes in the high nibble; a low nibble of 0 means one code per level, which
    // LevelAt reads.
    m_general[kMouseSensorByte] = static_cast<uint8_t>(model.sensorNumber << 4);

    const bool formC = m_traits.dpiForm == DpiForm::C;
    // Unused level bytes start disabled: 0x80 sets the disabled bit in forms A and B, while form C
    // uses the mask byte and stores zeros.
    std::fill(m_general.begin() + kMouseDpiFirstByte, m_general.begin() + kMouseDpiLastByte + 1,
              formC ? 0x00 : 0x80);
    // Every shipped sensor has 6 factory levels; with the default 8 slots, slots 6 and 7 stay
    // disabled.
    const size_t levels = std::min<size_t>(sensor->factoryLevels.size(), m_traits.levelSlots);
    for (size_t i = 0; i < levels; ++i) {
        const auto step = std::find(sensor->dpiSteps.begin(), sensor->dpiSteps.end(), sensor->factoryLevels[i]);
        // Turns each factory DPI into its step code; this relies on every factory level being one
        // of the sensor's steps.
        m_general[kMouseDpiFirstByte + i] = sensor->stepCodes[static_cast<size_t>(step - sensor->dpiSteps.begin())];
    }
    if (formC) {
        uint8_t mask = 0;
        // Example: 6 levels in 8 slots gives bits 6 and 7, so the mask is 0xC0.
        for (size_t i = levels; i < m_traits.levelSlots; ++i) mask = static_cast<uint8_t>(mask | 1u << i);
        m_general[kMouseMaskByte] = mask;
    }
    // The high nibble is the current slot (1) and the low nibble the level count; 6 levels gives
    // 0x16.
    m_general[kMouseLevelByte] = static_cast<uint8_t>(1 << 4 | levels);

    m_general[kMouseEffectByte] = 0x12;  // effect 1 (steady), parameter 2
    m_general[kMouseColoursByte] = 0xFF;  // one red colour
    if (model.variant == 3) {
        m_general[49] = 2;
    } else {
        // Form A writes 7 level colours; forms B and C write 8.
        const size_t dpiColours = m_traits.dpiForm == DpiForm::A ? 7 : 8;
        std::copy_n(kFactoryLevelColours.begin(), dpiColours, m_general.begin() + kMouseDpiColoursByte);
        if (m_traits.dpiForm != DpiForm::A) m_general[51] = 0x20;
    }
    // model.identity must hold at least identityLength bytes.
    std::copy_n(model.identity.begin(), m_traits.identityLength, m_general.begin() + m_traits.identityOffset);

    // Key modes 1 and 2 at 1000 Hz, the third at 500 Hz; level 2 after a reset.
    m_mode = {1, kMaxRateCode, kMaxRateCode, 3, 2, 3, 1, 0};

    m_matrix.assign(m_traits.matrixPayload, 0);
    for (uint32_t mode = 0; mode < m_traits.keyModes; ++mode) {
        for (uint32_t slot = 0; slot < kFactoryKeys.size(); ++slot) {
            // Example: slot 0 gives 0xF010 | 1 = 0xF011. Codes are stored low byte first, at 4
            // bytes per slot and 10 slots per key mode.
            const uint32_t code = kFactoryKeys[slot] | (slot + 1);
            const size_t at = kMouseMacroArea + (mode * 10 + slot) * 4;
            for (size_t b = 0; b < 4; ++b) m_matrix[at + b] = static_cast<uint8_t>(code >> (8 * b));
        }
    }
    // The last six matrix bytes mirror the general data from the mask byte to the end, which is
    // the tail that the matrix check in SetFeature compares.
    std::copy(m_general.begin() + kMouseMaskByte, m_general.end(), m_matrix.end() - 6);
    m_lastNotify.assign(kMouseNotifyBytes, 0);
}

bool CSimMouse::LoadMemory(const nlohmann::json& memory, std::string& error) {
    std::vector<uint8_t> general, mode, matrix;
    // All or nothing, as with the keyboard; the matrix length comes from the variant's traits.
    if (!LoadBytes(memory, "general", kMouseGeneralBytes, general, error) ||
        !LoadBytes(memory, "mode", kMouseModeBytes, mode, error) ||
        !LoadBytes(memory, "matrix", m_traits.matrixPayload, matrix, error))
        return false;
    m_general = std::move(general);
    m_mode = std::move(mode);
    m_matrix = std::move(matrix);
    return true;
}

nlohmann::json CSimMouse::SaveMemory() const {
    return {{"general", ToHex(m_general)}, {"mode", ToHex(m_mode)}, {"matrix", ToHex(m_matrix)}};
}

void CSimMouse::LoadVolatile(const nlohmann::json& state) {
    std::string ignored;
    // Missing or malformed state falls back to a zero notification.
    if (!LoadBytes(state, "notify", kMouseNotifyBytes, m_lastNotify, ignored)) m_lastNotify.assign(kMouseNotifyBytes, 0);
}

nlohmann::json CSimMouse::SaveVolatile() const { return {{"notify", ToHex(m_lastNotify)}}; }

int CSimMouse::GetFeature(uint8_t reportId, std::span<uint8_t> payload) {
    const std::vector<uint8_t>* source = nullptr;
    switch (reportId) {
    case kMouseGeneralReportId: source = &m_general; break;
    case kMouseModeReportId: source = &m_mode; break;
    case kMouseMatrixReportId: source = &m_matrix; break;
    default: return EINVAL;
    }
    // Buffers always keep their fixed sizes, so the payload must match the report length exactly.
    if (payload.size() != source->size()) return EINVAL;
    std::copy(source->begin(), source->end(), payload.begin());
    return 0;
}

int CSimMouse::SetFeature(uint8_t reportId, std::span<const uint8_t> payload) {
    switch (reportId) {
    case kMouseGeneralReportId: {
        if (payload.size() != kMouseGeneralBytes) return EINVAL;
        // A level count above the slot count, for example 9 on an 8-slot mouse, is refused before
        // anything changes.
        if ((payload[kMouseLevelByte] & 0x0F) > m_traits.levelSlots) return EPIPE;
        std::vector<uint8_t> next(payload.begin(), payload.end());
        // The firmware's own bits: revision, sensor, reserved byte and identity.
        next[kMouseRateByte] = WithLowNibble(next[kMouseRateByte], m_general[kMouseRateByte]);
        next[kMouseSensorByte] = static_cast<uint8_t>((m_general[kMouseSensorByte] & 0xF0) | (next[kMouseSensorByte] & 0x0F));
        next[3] = m_general[3];
        std::copy_n(m_general.begin() + m_traits.identityOffset, m_traits.identityLength,
                    next.begin() + m_traits.identityOffset);
        m_general = std::move(next);
        return 0;
    }
    case kMouseModeReportId:
        if (payload.size() != kMouseModeBytes) return EINVAL;
        // The key mode must be 1..3, and each of the three rates at most 4.
        if (payload[kModeKeyModeByte] < 1 || payload[kModeKeyModeByte] > kKeyModesInModeData) return EPIPE;
        for (size_t i = 1; i <= kKeyModesInModeData; ++i)
            if (payload[i] > kMaxRateCode) return EPIPE;
        m_mode.assign(payload.begin(), payload.end());
        return 0;
    case kMouseMatrixReportId: {
        if (payload.size() != m_traits.matrixPayload) return EINVAL;
        // The matrix ends with the identity of the general data; the mouse refuses a matrix
        // that was built for another model.
        const size_t tail = payload.size() - 6;
        // The comparison covers the matrix from tail + skip to the end against the general data
        // from identityOffset, so it checks only the identity bytes inside that 6-byte tail.
        const size_t skip = m_traits.identityOffset - kMouseMaskByte;
        if (!std::equal(payload.begin() + static_cast<std::ptrdiff_t>(tail + skip), payload.end(),
                        m_general.begin() + m_traits.identityOffset))
            return EPIPE;
        m_matrix.assign(payload.begin(), payload.end());
        return 0;
    }
    default: return EINVAL;
    }
}

int CSimMouse::GetInputReport(uint8_t reportId, std::span<uint8_t> payload) {
    // Returns the last notification even for a model without the notification collection.
    if (reportId != kMouseNotifyReportId || payload.size() != kMouseNotifyBytes) return EINVAL;
    std::copy(m_lastNotify.begin(), m_lastNotify.end(), payload.begin());
    return 0;
}

CSimMouse::Level CSimMouse::LevelAt(size_t slot) const {
    // With the per-axis flag set, each level takes two bytes (x, y); otherwise one code serves
    // both axes.
    const bool xy = (m_general[kMouseSensorByte] & 0x0F) != 0;
    const size_t at = kMouseDpiFirstByte + (xy ? slot * 2 : slot);
    Level level;
    // A slot past the level count, or past the DPI bytes, gives a default Level.
    if (slot >= m_traits.levelSlots || at + (xy ? 1 : 0) > kMouseDpiLastByte) return level;
    const uint8_t x = m_general[at], y = xy ? m_general[at + 1] : x;
    if (m_traits.dpiForm == DpiForm::C) {
        level.xCode = x;
        level.yCode = y;
        // Form C uses the whole byte as the code and takes the disabled state from the mask bit;
        // forms A and B keep the flag in bit 7.
        level.disabled = (m_general[kMouseMaskByte] >> slot & 1) != 0;
    } else {
        level.xCode = x & 0x7F;
        level.yCode = y & 0x7F;
        level.disabled = (x & 0x80) != 0;
    }
    // A zero x code means the slot holds no level.
    level.present = level.xCode != 0;
    return level;
}

std::vector<size_t> CSimMouse::EnabledSlots() const {
    // In slot order, so positions here match the ordinal used in notifications.
    std::vector<size_t> slots;
    for (size_t i = 0; i < m_traits.levelSlots; ++i) {
        const Level l = LevelAt(i);
        if (l.present && !l.disabled) slots.push_back(i);
    }
    return slots;
}

void CSimMouse::Notify(InputReports& reports) {
    const std::vector<size_t> enabled = EnabledSlots();
    const size_t current = HighNibble(m_general[kMouseLevelByte]);  // 1-based slot
    uint8_t ordinal = 0;
    // The ordinal is the 1-based position of the current slot among enabled slots, and 0 if it is
    // not enabled. Example: enabled {0, 2, 3} with current 3 (slot 2) gives 2.
    for (size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i] + 1 == current) ordinal = static_cast<uint8_t>(i + 1);
    const uint8_t first = m_traits.notifyKeyMode ? m_mode[kModeKeyModeByte] : HighNibble(m_general[kMouseRateByte]);
    // The notification is recorded even when the model has no collection to send it on.
    m_lastNotify = {first, ordinal, 0, 0};
    if (Model().notifyCollection) reports.push_back({kMouseNotifyReportId, first, ordinal, 0, 0});
}

int CSimMouse::Press(std::string_view button, InputReports& reports) {
    if (button == "dpi-up" || button == "dpi-down") {
        const std::vector<size_t> enabled = EnabledSlots();
        if (!enabled.empty()) {
            const size_t current = HighNibble(m_general[kMouseLevelByte]);
            auto it = std::find(enabled.begin(), enabled.end(), current - 1);
            // If the current slot is not enabled (including current 0, where current − 1 wraps),
            // the first enabled slot is chosen.
            size_t index = it == enabled.end() ? 0 : static_cast<size_t>(it - enabled.begin());
            if (it != enabled.end())
                index = button == "dpi-up" ? (index + 1) % enabled.size() : (index + enabled.size() - 1) % enabled.size();
            m_general[kMouseLevelByte] = WithHighNibble(m_general[kMouseLevelByte], static_cast<uint8_t>(enabled[index] + 1));
        }
        // Notifies even when no slot is enabled and the level is unchanged.
        Notify(reports);
        return 0;
    }
    if (button == "mode") {
        if (m_traits.notifyKeyMode) {
            // Cycles 1 → 2 → 3 → 1.
            m_mode[kModeKeyModeByte] = static_cast<uint8_t>(m_mode[kModeKeyModeByte] % kKeyModesInModeData + 1);
        } else {
            // A mouse with one key mode steps its report rate instead.
            const uint8_t rate = HighNibble(m_general[kMouseRateByte]);
            // Cycles the rate code 1 → 2 → 3 → 4 → 1; a code of 0 steps to 1.
            m_general[kMouseRateByte] = WithHighNibble(m_general[kMouseRateByte], static_cast<uint8_t>(rate % kMaxRateCode + 1));
        }
        Notify(reports);
        return 0;
    }
    // Unknown buttons change nothing and send no notification.
    return EINVAL;
}

}  // namespace pexon::sim
