// Quillet's only diagnostic channel: the debugger output (standard error outside Windows).
#pragma once

#include <cstdarg>
#include <string>

// Lets the compiler check the arguments against the format where it can.
#if defined(__GNUC__) || defined(__clang__)
#define QUILLET_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QUILLET_PRINTF_FORMAT(fmt, args)
#endif

namespace pexon::quillet {

// The longest text one DebugPrint passes on, in UTF-16 code units; longer text is cut.
inline constexpr std::size_t kMaxDebugText = 511;

// Formats printf-style (%s takes UTF-8) and passes at most kMaxDebugText units of the result to
// the debugger output. Outside Windows each text becomes one line on standard error.
void DebugPrint(const char* format, ...) QUILLET_PRINTF_FORMAT(1, 2);

// The formatting half of DebugPrint, cut to kMaxDebugText without splitting a surrogate pair.
std::u16string FormatDebugText(const char* format, std::va_list args) QUILLET_PRINTF_FORMAT(1, 0);

}  // namespace pexon::quillet
