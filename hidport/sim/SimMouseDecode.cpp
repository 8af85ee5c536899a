// The mouse's memory read back as settings: what the firmware makes of the bytes it holds.
#include <array>

#include "hidport/sim/SimHex.h"
#include "hidport/sim/SimMouse.h"

namespace pexon::sim {

namespace {

// Rate codes index this table, so code 3 gives 500 Hz; RateHz maps code 0 and any code past the
// end to 0 Hz.
constexpr std::array<uint32_t, 5> kRateHz{0, 125, 250, 500, 1000};

// Names the colour code of a DPI level; a code of 8 or more gives "unknown".
const char* LevelColourName(uint8_t code) {
    static constexpr std::array<const char*, 8> kNames{"none", "red", "green", "blue", "cyan", "yellow", "magenta", "white"};
    return code < kNames.size() ? kNames[code] : "unknown";
}

uint32_t RateHz(uint8_t code) { return code < kRateHz.size() ? kRateHz[code] : 0; }

// Reads the four bytes from `at` as a little-endian word; the caller must leave four readable
// bytes after `at`.
uint32_t ReadLe32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

// The code packs the slot in bits 3..0, the action type in bits 7..4 and its arguments in the
// three higher bytes. Example: 0x0000F012 gives slot 2 and type 1, and byte 1 = 0xF0 names the
// left button.
nlohmann::json DecodeMouseKeyCode(uint32_t code) {
    nlohmann::json j{{"code", Hex32(code)}, {"slot", code & 0xF}};
    const uint32_t b1 = (code >> 8) & 0xFF;
    switch ((code >> 4) & 0xF) {
    case 0x1: {
        static constexpr std::array<const char*, 5> kButtons{"left", "right", "middle", "back", "forward"};
        j["type"] = "button";
        // Only byte-1 values 0xF0 to 0xF4 name a button; any other value reads as unknown instead
        // of indexing past the table.
        j["button"] = (b1 >= 0xF0 && b1 <= 0xF4) ? kButtons[b1 - 0xF0] : "unknown";
        break;
    }
    case 0x2:
        j["type"] = "fire";
        j["key"] = b1;
        j["interval"] = (code >> 16) & 0xFF;
        j["count"] = code >> 24;
        break;
    case 0x3: j["type"] = "three-click"; break;
    case 0x4:
        j["type"] = "dpi";
        // Bit 7 of byte 1 selects a lock to the step in its low nibble, so 0x83 locks step 3;
        // otherwise the whole byte picks the direction.
        if (b1 & 0x80) {
            j["action"] = "lock";
            j["step"] = b1 & 0x0F;
        } else {
            j["action"] = b1 == 0x20 ? "up" : b1 == 0x40 ? "down" : b1 == 0x00 ? "cycle" : "unknown";
        }
        break;
    case 0x5: {
        static constexpr std::array<const char*, 8> kSpecial{"unknown", "off", "rgb", "unknown", "special-172", "unknown",
                                                             "mode-switch", "rgb-switch"};
        // Only the low three bits of byte 1 index the table, so every value lands on one of its
        // eight entries.
        j["type"] = kSpecial[(code >> 8) & 0x7];
        break;
    }
    case 0x6:
        j["type"] = "key";
        j["modifiers"] = b1;
        j["key1"] = (code >> 16) & 0xFF;
        j["key2"] = code >> 24;
        break;
    case 0x7:
        j["type"] = "consumer";
        // The consumer mask takes all three upper bytes, 24 bits in all.
        j["mask"] = code >> 8;
        break;
    case 0x9: {
        const uint32_t loop = (code >> 8) & 0xF;
        j["type"] = "macro";
        j["buffer"] = (code >> 12) & 0xF;
        // Loop flags 1, 2 and 4 become loop modes 0, 1 and 2; any other value, including 0 or a
        // mix of flags, becomes 3.
        j["loopMode"] = loop == 1 ? 0 : loop == 2 ? 1 : loop == 4 ? 2 : 3;
        break;
    }
    default: j["type"] = "unknown"; break;
    }
    return j;
}

// The buffer opens with a big-endian loop count and then holds events of two or four bytes, read
// until a zero pair or until fewer than two bytes remain. Bit 7 of an event's head marks a release
// and its low seven bits a delay. Example with a 10 ms unit: 05 04 is a press of key 4 after 50
// ms, while 85 04 02 03 is a release after 2 * 100 + 5 = 205 ms.
nlohmann::json DecodeMouseMacro(std::span<const uint8_t> buffer, uint32_t delayUnitMs) {
    nlohmann::json events = nlohmann::json::array();
    const uint32_t loops = uint32_t{buffer[0]} << 8 | buffer[1];
    size_t p = 2;
    while (p + 1 < buffer.size()) {
        const uint8_t head = buffer[p], key = buffer[p + 1];
        if (head == 0 && key == 0) break;  // end mark
        uint32_t delay = 0;
        // The long form carries the hundreds in its third byte and ends with 3, a value no
        // key usage takes.
        if (p + 3 < buffer.size() && buffer[p + 3] == 3) {
            // The long form ignores `delayUnitMs`: its low seven bits count single milliseconds.
            delay = uint32_t{buffer[p + 2]} * 100 + (head & 0x7F);
            p += 4;
        } else {
            delay = (head & 0x7Fu) * delayUnitMs;
            p += 2;
        }
        events.push_back({{"down", (head & 0x80) == 0}, {"key", key}, {"delayMs", delay}});
    }
    return {{"loops", loops}, {"events", events}};
}

nlohmann::json CSimMouse::DecodedDpi() const {
    const SensorInfo* sensor = FindSensor(Model().sensorNumber);
    nlohmann::json levels = nlohmann::json::array();
    // Variant 3 stores no level colours; otherwise form A has seven colour bytes and other forms
    // eight, and levels past that count get no colour.
    const bool hasColours = Model().variant != 3;
    const size_t colourCount = m_traits.dpiForm == DpiForm::A ? 7 : 8;
    for (size_t i = 0; i < m_traits.levelSlots; ++i) {
        const Level l = LevelAt(i);
        nlohmann::json level{{"level", i + 1},
                             {"xCode", l.xCode},
                             {"yCode", l.yCode},
                             {"x", DpiOfCode(*sensor, l.xCode)},
                             {"y", DpiOfCode(*sensor, l.yCode)},
                             {"disabled", l.disabled}};
        if (hasColours && i < colourCount) level["colour"] = LevelColourName(m_general[kMouseDpiColoursByte + i]);
        levels.push_back(level);
    }
    // The sensor byte's low nibble is only tested for zero, and the level byte splits into the
    // current level in its high nibble and the enabled count in its low one.
    return {{"xySeparate", (m_general[kMouseSensorByte] & 0x0F) != 0},
            {"enabledCount", m_general[kMouseLevelByte] & 0x0F},
            {"currentLevel", m_general[kMouseLevelByte] >> 4},
            {"levels", levels}};
}

nlohmann::json CSimMouse::DecodedLighting() const {
    nlohmann::json colours = nlohmann::json::array();
    for (size_t i = 0; i < m_traits.colourCount; ++i) {
        const size_t at = kMouseColoursByte + i * 3;
        colours.push_back(ColourHex(m_general[at], m_general[at + 1], m_general[at + 2]));
    }
    // The effect byte carries the effect in its high nibble and its parameter in the low one;
    // colours are RGB triples from byte 22, as many as the traits allow.
    nlohmann::json j{{"effect", m_general[kMouseEffectByte] >> 4},
                     {"parameter", m_general[kMouseEffectByte] & 0x0F},
                     {"colourFlag", m_general[kMouseColourFlagByte]},
                     {"colours", colours}};
    // The extra flag sits in a different byte per firmware: variant 3 reports byte 49 being zero,
    // other variants outside form A report bit 0 of byte 51, and form A has none.
    if (Model().variant == 3) j["extra"] = m_general[49] == 0;
    else if (m_traits.dpiForm != DpiForm::A) j["extra"] = (m_general[51] & 1) != 0;
    return j;
}

nlohmann::json CSimMouse::DecodedKeys() const {
    nlohmann::json modes = nlohmann::json::array();
    nlohmann::json macros = nlohmann::json::object();
    const uint32_t bufferSize = Model().macroBufferSize;
    for (uint32_t mode = 0; mode < m_traits.keyModes; ++mode) {
        nlohmann::json slots = nlohmann::json::array();
        // Each key mode holds ten 4-byte codes after the macro area; mode 1, slot 3 starts at 1024
        // + 13 * 4 = 1076.
        for (uint32_t slot = 0; slot < 10; ++slot) {
            const size_t at = kMouseMacroArea + (mode * 10 + slot) * 4;
            const uint32_t code = ReadLe32(m_matrix, at);
            nlohmann::json key = DecodeMouseKeyCode(code);
            // Flags a code whose four bytes reach into the last six matrix bytes, which are also
            // reported below as the identity tail.
            if (at + 4 > m_matrix.size() - 6) key["overlapsIdentity"] = true;
            if (key["type"] == "macro") {
                const uint32_t buffer = key["buffer"];
                // Macro buffers are numbered from 1 and laid end to end from byte 0; with 256-byte
                // buffers, buffer 4 spans 768..1023 and buffer 5 would cross into the key codes,
                // so it is skipped. Keys naming the same buffer share one entry.
                const size_t offset = size_t{buffer - 1} * bufferSize;
                if (buffer >= 1 && offset + bufferSize <= kMouseMacroArea)
                    macros[std::to_string(buffer)] =
                        DecodeMouseMacro(std::span(m_matrix).subspan(offset, bufferSize), Model().macroDelayUnitMs);
            }
            slots.push_back(key);
        }
        modes.push_back(slots);
    }
    return {{"keyModes", modes}, {"macros", macros}, {"identityTail", ToHex(std::span(m_matrix).last(6))}};
}

nlohmann::json CSimMouse::Decoded() const {
    const SensorInfo* sensor = FindSensor(Model().sensorNumber);
    nlohmann::json j{{"variant", Model().variant},
                     {"sensor", {{"number", Model().sensorNumber}, {"id", sensor->sensorId}}},
                     {"identity", ToHex(std::span(m_general).subspan(m_traits.identityOffset, m_traits.identityLength))},
                     {"dpi", DecodedDpi()},
                     {"lighting", DecodedLighting()}};
    const uint8_t rate = m_general[kMouseRateByte] >> 4;
    j["rate"] = {{"code", rate}, {"hz", RateHz(rate)}};
    nlohmann::json rates = nlohmann::json::array();
    // Mode-data bytes 1 to 3 are rate codes decoded with the same table; byte 0 is the key mode,
    // byte 4 the default level, and bytes 5 to 7 are shown raw.
    for (size_t i = 1; i <= 3; ++i) rates.push_back({{"code", m_mode[i]}, {"hz", RateHz(m_mode[i])}});
    j["modeData"] = {{"keyMode", m_mode[0]},
                     {"rates", rates},
                     {"defaultLevel", m_mode[4]},
                     {"extra", {m_mode[5], m_mode[6], m_mode[7]}}};
    // Only DPI form C reports a disabled-level mask, from byte 52.
    if (m_traits.dpiForm == DpiForm::C) j["disabledMask"] = m_general[kMouseMaskByte];
    // The key section is decoded once and its three parts are lifted to the top level.
    const nlohmann::json keys = DecodedKeys();
    j["keyModes"] = keys["keyModes"];
    j["macros"] = keys["macros"];
    j["identityTail"] = keys["identityTail"];
    j["lastNotify"] = ToHex(m_lastNotify);
    return j;
}

}  // namespace pexon::sim
