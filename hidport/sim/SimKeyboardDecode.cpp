// The keyboard's memory read back as settings.
#include <array>

#include "hidport/sim/SimHex.h"
#include "hidport/sim/SimKeyboard.h"

namespace pexon::sim {

namespace {

// The matrix is read as big-endian 32-bit words: 132 key words (bytes 0..527), then 48 single Fn
// words from word 132, then 48 combo words from word 180. The last combo word ends at byte 911,
// inside the 1024-byte matrix.
constexpr size_t kKeyWords = 132;
constexpr size_t kFnSlots = 48;
constexpr size_t kFnSingleFirst = 132;
constexpr size_t kFnComboFirst = 180;
constexpr size_t kLedsPerPlane = 132;
// 17 colours × 3 bytes = 51 bytes.
constexpr size_t kProfileColours = 17;  // bytes 7..57 of an on-board profile

// Big-endian; the caller keeps at + 3 inside the span.
uint32_t ReadBe32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Colours travel as bits 23..16, 15..8, 7..0 of the program's 0x00BBGGRR value: blue first.
std::string ColourFromBgr(const uint8_t* bgr) { return ColourHex(bgr[2], bgr[1], bgr[0]); }

}  // namespace

// The top byte chooses the type and the low byte usually carries the detail; "code" is always
// included. For example, 0x070000F2 decodes as button "middle".
nlohmann::json DecodeKeyboardKeyCode(uint32_t code) {
    nlohmann::json j{{"code", Hex32(code)}};
    const uint32_t top = code >> 24, low = code & 0xFF;
    switch (top) {
    case 0x07: {
        static constexpr std::array<const char*, 5> kButtons{"left", "right", "middle", "forward", "back"};
        j["type"] = "button";
        // Low bytes outside F0..F4 give "unknown" rather than indexing past the table.
        j["button"] = (low >= 0xF0 && low <= 0xF4) ? kButtons[low - 0xF0] : "unknown";
        break;
    }
    case 0x06:
        j["type"] = "modifier";
        j["usage"] = low;
        break;
    case 0x04:
        j["type"] = "consumer";
        // Consumer usages keep the whole low 16 bits.
        j["usage"] = code & 0xFFFF;
        break;
    case 0x10: {
        const uint32_t loop = (code >> 8) & 0xF;
        j["type"] = "macro";
        // Buffers are numbered from 1, so a low byte of 0 gives buffer 1.
        j["buffer"] = low + 1;
        // The loop nibble in bits 8..11 maps 1 → 0, 5 → 1 and 4 → 2; any other value gives 3.
        j["loopMode"] = loop == 1 ? 0 : loop == 5 ? 1 : loop == 4 ? 2 : 3;
        break;
    }
    case 0x02:
        j["type"] = "fn-slot";
        j["slot"] = low;
        break;
    case 0x20: j["type"] = "fn"; break;
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x12:
        j["type"] = "lighting";
        // The group is reported as the top byte itself.
        j["group"] = top;
        j["step"] = (code >> 8) & 0xFF;
        break;
    case 0x00:
        // With top byte 0, a low byte of 0x20 marks a fire key with no count. The default case
        // handles the same form with a count in the top byte.
        if (low == 0x20) {
            j["type"] = "fire";
            j["count"] = 0;
            j["interval"] = (code >> 16) & 0xFF;
            j["key"] = (code >> 8) & 0xFF;
        } else {
            // Plain keys and the mouse functions share this form; the code tells them apart
            // only for the firmware's own table.
            j["type"] = "key";
            j["modifiers"] = (code >> 8) & 0xFF;
            j["usage"] = low;
        }
        break;
    default:
        // The named cases above are checked first, so a low byte of 0x20 is read as a fire key
        // only for top bytes that have no case. For example, 0x03051420 gives count 3, interval 5
        // and key 0x14.
        if (low != 0x20) {
            j["type"] = "unknown";
            break;
        }
        j["type"] = "fire";
        j["count"] = top;
        j["interval"] = (code >> 16) & 0xFF;
        j["key"] = (code >> 8) & 0xFF;
        break;
    }
    return j;
}

nlohmann::json DecodeKeyboardMacro(std::span<const uint8_t> buffer) {
    nlohmann::json events = nlohmann::json::array();
    // The first two bytes are the loop count, high byte first; the buffer must hold at least two
    // bytes.
    const uint32_t loops = uint32_t{buffer[0]} << 8 | buffer[1];
    size_t p = 2;
    // Events are byte pairs: the head's bit 7 set means release, and its low 7 bits are the delay.
    // A 00 00 pair, or fewer than two bytes left, ends the list.
    while (p + 1 < buffer.size()) {
        const uint8_t head = buffer[p], key = buffer[p + 1];
        if (head == 0 && key == 0) break;
        uint32_t delay = head & 0x7F;
        // The long form: 0, 3, then the hundreds as a 16-bit value, high byte first.
        if (p + 5 < buffer.size() && buffer[p + 2] == 0 && buffer[p + 3] == 3) {
            // Example: 05 1C 00 03 00 02 gives key 0x1C down with delay 5 + 2 × 100 = 205, and p
            // moves on by 6.
            delay += (uint32_t{buffer[p + 4]} << 8 | buffer[p + 5]) * 100;
            p += 6;
        } else {
            p += 2;
        }
        events.push_back({{"down", (head & 0x80) == 0}, {"key", key}, {"delayMs", delay}});
    }
    return {{"loops", loops}, {"events", events}};
}

// offset is 8 or 72, and all 64 bytes of that profile are read. Byte 6 holds the speed in its low
// 7 bits and the colour-mode flag in bit 7.
nlohmann::json CSimKeyboard::DecodedProfile(size_t offset) const {
    const uint8_t* p = m_onboard.data() + offset;
    nlohmann::json colours = nlohmann::json::array();
    for (size_t c = 0; c < kProfileColours; ++c) colours.push_back(ColourFromBgr(p + 7 + c * 3));
    return {{"effect", p[0]},
            {"flag", p[4]},
            {"brightness", p[5]},
            {"speed", p[6] & 0x7F},
            {"colourMode", (p[6] & 0x80) != 0},
            {"colours", colours},
            {"extraColours", {ColourFromBgr(p + 58), ColourFromBgr(p + 61)}}};
}

// Zero words are skipped. A macro key also decodes its buffer from m_macros, whose slices are the
// model's buffer size. With 128-byte buffers, only buffers 1..32 fit into 4096 bytes; higher ones
// are listed as keys without macro text.
nlohmann::json CSimKeyboard::DecodedMatrix() const {
    nlohmann::json keys = nlohmann::json::object(), fnSingle = nlohmann::json::object(),
                   fnCombo = nlohmann::json::object(), macros = nlohmann::json::object();
    const size_t bufferSize = Model().macroBufferSize;
    auto add = [&](nlohmann::json& into, size_t key, size_t word) {
        const uint32_t code = ReadBe32(m_matrix, word * 4);
        if (code == 0) return;
        nlohmann::json decoded = DecodeKeyboardKeyCode(code);
        if (decoded["type"] == "macro") {
            const size_t buffer = decoded["buffer"];
            if (buffer * bufferSize <= m_macros.size())
                macros[std::to_string(buffer)] = DecodeKeyboardMacro(std::span(m_macros).subspan((buffer - 1) * bufferSize, bufferSize));
        }
        // Keys are indexed by slot number, and several keys naming one buffer share one "macros"
        // entry.
        into[std::to_string(key)] = decoded;
    };
    for (size_t i = 0; i < kKeyWords; ++i) add(keys, i, i);
    for (size_t s = 0; s < kFnSlots; ++s) {
        add(fnSingle, s, kFnSingleFirst + s);
        add(fnCombo, s, kFnComboFirst + s);
    }
    return {{"keys", keys}, {"fnSingle", fnSingle}, {"fnCombo", fnCombo}, {"macros", macros}};
}

nlohmann::json CSimKeyboard::DecodedGroups() const {
    // Page 1 holds colour sets 0 and 2, page 2 sets 4 and 6.
    static constexpr std::array<int, 4> kSetNumbers{0, 2, 4, 6};
    nlohmann::json sets = nlohmann::json::array();
    for (size_t s = 0; s < kSetNumbers.size(); ++s) {
        // m_leds holds 4 sets of 396 bytes, each a blue plane, a green plane and a red plane of
        // 132 LEDs; two sets fill each 792-byte page.
        const uint8_t* planes = m_leds.data() + s * 3 * kLedsPerPlane;
        nlohmann::json leds = nlohmann::json::object();
        for (size_t led = 0; led < kLedsPerPlane; ++led) {
            const uint8_t b = planes[led], g = planes[kLedsPerPlane + led], r = planes[2 * kLedsPerPlane + led];
            // Only LEDs with some colour are listed.
            if (r != 0 || g != 0 || b != 0) leds[std::to_string(led)] = ColourHex(r, g, b);
        }
        sets.push_back({{"set", kSetNumbers[s]}, {"leds", leds}});
    }
    return sets;
}

nlohmann::json CSimKeyboard::Decoded() const {
    const nlohmann::json matrix = DecodedMatrix();
    return {{"access", m_access},
            {"activeProfile", m_onboard[0]},
            {"global", ToHex(std::span(m_onboard).first(8))},
            {"profiles", {DecodedProfile(8), DecodedProfile(72)}},
            {"keys", matrix["keys"]},
            {"fnSingle", matrix["fnSingle"]},
            {"fnCombo", matrix["fnCombo"]},
            {"macros", matrix["macros"]},
            {"gameGroups", DecodedGroups()}};
}

}  // namespace pexon::sim
