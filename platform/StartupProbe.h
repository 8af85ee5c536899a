// The start-up benchmark's probe: with PEXON_STARTUP_PROBE set to the wall-clock time in
// nanoseconds at which the process was launched (`date +%s%N`), a program reports, once, how
// long it took to its first painted window and how much memory it holds then, as one line on
// standard output: "first-paint-ms 123.4 rss-kb 45678". Without the variable nothing happens.
#pragma once

namespace pexon {

// True when the variable is set (the program should end after reporting).
bool StartupProbeWanted();
// Prints the line the first time it is called; later calls print nothing. False when the probe
// is off or has reported already.
bool ReportStartupProbe();

}  // namespace pexon
