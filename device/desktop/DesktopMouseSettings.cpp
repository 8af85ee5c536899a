#include "device/desktop/DesktopMouseSettings.h"

#include <cstdlib>
#include <string>

#include "app/Log.h"
#include "device/desktop/GnomeMouseSettings.h"
#include "platform/Text.h"

namespace pexon {

namespace {

// Owns the installed backend; takes it out of service before freeing it.
class CInstalledMouseSettings {
public:
    CInstalledMouseSettings() : m_settings(MakeDesktopMouseSettings()) { SetSystemMouseSettings(m_settings.get()); }
    ~CInstalledMouseSettings() {
        if (&GetSystemMouseSettings() == m_settings.get()) SetSystemMouseSettings(nullptr);
    }
    CInstalledMouseSettings(const CInstalledMouseSettings&) = delete;
    CInstalledMouseSettings& operator=(const CInstalledMouseSettings&) = delete;

    SystemMouseSettings& Settings() { return *m_settings; }

private:
    std::unique_ptr<SystemMouseSettings> m_settings;
};

}  // namespace

bool IsGnomeFamilyDesktop(std::string_view currentDesktop) {
    // GNOME names itself "GNOME", its classic and flashback sessions "GNOME-Classic" and
    // "GNOME-Flashback" (each followed by ":GNOME"), and desktops built on its settings daemon
    // add GNOME too ("ubuntu:GNOME", "Budgie:GNOME"); Pantheon uses the same settings under
    // its own name. Unity, Cinnamon and MATE keep their mouse settings in schemas of their own,
    // so writing GNOME's would change nothing there.
    while (!currentDesktop.empty()) {
        const size_t end = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, end);
        if (EqualsNoCaseAscii(name, "GNOME") || EqualsNoCaseAscii(name.substr(0, 6), "GNOME-") ||
            EqualsNoCaseAscii(name, "Pantheon")) {
            return true;
        }
        if (end == std::string_view::npos) break;
        currentDesktop.remove_prefix(end + 1);
    }
    return false;
}

std::unique_ptr<SystemMouseSettings> MakeDesktopMouseSettings() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string name = desktop ? desktop : "";
    // The desktop is asked first: away from GNOME, GIO is not even started.
    if (IsGnomeFamilyDesktop(name)) {
        if (std::unique_ptr<GnomeMouseSettings> gnome = GnomeMouseSettings::Open()) {
            LogWrite("Mouse settings: GNOME desktop settings (%s)", name.c_str());
            return gnome;
        }
    }
    LogWrite("Mouse settings: no desktop backend (XDG_CURRENT_DESKTOP=%s), only logged", name.c_str());
    return std::make_unique<LoggedSystemMouseSettings>();
}

SystemMouseSettings& InstallDesktopMouseSettings() {
    static CInstalledMouseSettings installed;
    return installed.Settings();
}

}  // namespace pexon
