// The exchange trace: with PEXON_HID_TRACE=FILE every exchange appends one line
// "VVVV:PPPP OP ID HEX". Each line goes out in a single write on an O_APPEND descriptor, so
// lines from several threads or processes never mix.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pexon::hid {

enum class TraceOp { Set, Get, In, Err };

// The line without its newline; exposed for tests.
std::string FormatTraceLine(uint16_t vendorId, uint16_t productId, TraceOp op, uint8_t reportId,
                            std::span<const uint8_t> payload);

// Appends the line when PEXON_HID_TRACE names a file (read at every call, so a test or a
// program can switch it on and off); does nothing otherwise and never fails the caller.
void TraceExchange(uint16_t vendorId, uint16_t productId, TraceOp op, uint8_t reportId,
                   std::span<const uint8_t> payload);

}  // namespace pexon::hid
