// Which backend writes the profile's desktop mouse settings on this machine.
#pragma once

#include <memory>
#include <string_view>

#include "device/SystemMouseSettings.h"

namespace pexon {

// Whether a session whose XDG_CURRENT_DESKTOP is `currentDesktop` (a colon-separated list,
// e.g. "ubuntu:GNOME") keeps its mouse settings in GNOME's settings.
bool IsGnomeFamilyDesktop(std::string_view currentDesktop);

// GNOME's settings when the session is a GNOME-family desktop and their schema is installed;
// otherwise the logged no-op backend. Never aborts on a missing schema. Logs the choice.
std::unique_ptr<SystemMouseSettings> MakeDesktopMouseSettings();

// Makes the backend once and installs it (SetSystemMouseSettings) for the rest of the
// process; later calls return the one already installed. It is uninstalled and freed only
// when the process ends, after the apply workers have stopped.
SystemMouseSettings& InstallDesktopMouseSettings();

}  // namespace pexon
