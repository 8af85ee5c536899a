/*
 * Measures start-up once: the time since the launch timestamp in PEXON_STARTUP_PROBE, plus the
 * resident memory taken from /proc/self/status.
 */
#include "platform/StartupProbe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pexon {

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches the "VmRSS:" prefix; strtol skips the spaces and stops at " kB". The result is
        // -1 when no such line exists.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

bool StartupProbeWanted() { return std::getenv("PEXON_STARTUP_PROBE") != nullptr; }

bool ReportStartupProbe() {
    static bool bReported = false;
    const char* launched = std::getenv("PEXON_STARTUP_PROBE");
    if (launched == nullptr || bReported) return false;
    bReported = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // Launched at 1000000000 ns and now 1123400000 ns gives 123.4 ms.
    const double ms = double(nowNs - std::strtoll(launched, nullptr, 10)) / 1e6;
    std::printf("first-paint-ms %.1f rss-kb %ld\n", ms, ResidentKilobytes());
    // The flush makes the line reach a pipe before the program ends.
    std::fflush(stdout);
    return true;
}

}  // namespace pexon
