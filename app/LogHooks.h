// Seams of the diagnostic log for tests: where the debugger lines go, which clock stamps the
// file entries, and a way back to the state before LogOpen.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/LocalTime.h"

namespace pexon {

// Receives one debugger line ("QX  " and the message, no line break).
using LogDebugOutput = std::function<void(std::string_view line)>;
using LogClock = std::function<LocalTime()>;

// Each returns the previous seam; an empty function restores the default (standard error,
// the local wall clock).
LogDebugOutput SetLogDebugOutput(LogDebugOutput output);
LogClock SetLogClock(LogClock clock);

// Back to the state before LogOpen: level 0, no sink, no file path.
void LogReset();

// The file the file sink writes (empty before LogOpen).
std::filesystem::path LogFilePath();

}  // namespace pexon
