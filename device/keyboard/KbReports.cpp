/*
 * Builds report-6 command payloads and turns the key matrix into the byte order the keyboard
 * takes.
 */
#include "device/keyboard/KbReports.h"

#include <algorithm>

namespace pexon {

std::vector<uint8_t> BuildKbCommand(uint8_t command, uint8_t page, uint8_t mark, std::span<const uint8_t> data) {
    std::vector<uint8_t> payload(kKbDataPayload, 0);
    payload[0] = command;
    payload[1] = page;
    payload[3] = mark;
    // Data is cut at 1024 bytes (1031 minus the 7-byte header); shorter data leaves zeros after
    // it. Header bytes 2, 4, 5 and 6 stay zero.
    const size_t n = std::min(data.size(), kKbDataPayload - kKbHeaderBytes);
    std::copy_n(data.begin(), n, payload.begin() + kKbHeaderBytes);
    return payload;
}

std::array<uint8_t, kKbMatrixBytes> KeyMatrixBytes(const KbKeyMatrix& matrix) {
    std::array<uint8_t, kKbMatrixBytes> bytes{};
    for (size_t w = 0; w < kKbMatrixWords; ++w) {
        // For example, the word 0x11223344 is sent as 11 22 33 44.
        bytes[w * 4] = uint8_t(matrix[w] >> 24);
        bytes[w * 4 + 1] = uint8_t(matrix[w] >> 16);
        bytes[w * 4 + 2] = uint8_t(matrix[w] >> 8);
        bytes[w * 4 + 3] = uint8_t(matrix[w]);
    }
    return bytes;
}

}  // namespace pexon
