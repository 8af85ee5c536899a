// The diagnostic log: one printf-style entry point for every layer. The catalogue option
// Debug picks the sink: 0 nothing, 2 the file Log.txt on the user's desktop, anything else
// standard error (the debugger output) with the prefix "QX  ".
#pragma once

#include <cstddef>

namespace pexon {

// The value of the option Debug; 0 until LogOpen runs.
extern int LogLevel;

// Sets LogLevel and chooses the sink; called once, right after Debug is read.
void LogOpen(int level);

// One entry, printf-style (UTF-8; %s takes UTF-8). Never fails towards the caller; entries
// written from several threads never interleave.
void LogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Byte dumps: "%02x " per byte, bytesPerLine per entry; an optional prefix and one blank
// begin every line.
void LogHex(const void* data, size_t length, int bytesPerLine, const char* prefix = nullptr);
// The same in groups of four bytes (two blanks after every fourth byte).
void LogHexGrouped(const void* data, size_t length, int bytesPerLine);

}  // namespace pexon
