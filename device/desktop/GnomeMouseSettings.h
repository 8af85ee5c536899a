// The mouse settings of GNOME-family desktops (the GSettings schema
// org.gnome.desktop.peripherals.mouse), seen as the profile's five desktop mouse settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "device/SystemMouseSettings.h"

struct _GSettings;  // GLib's settings object; GLib itself stays out of this header

namespace pexon {

// Double-click time, pointer speed and pointer precision live in the desktop's settings and
// are read back from there every time, so a change made in the desktop's own panel is seen
// by the next apply. The desktop has no wheel-lines or pointer-trails setting: those two are
// remembered here and logged, as the no-op backend does, so a second apply of the same
// profile sets nothing. Safe to use from any thread.
class GnomeMouseSettings : public SystemMouseSettings {
    struct Key {
        explicit Key() = default;
    };

public:
    // The desktop's own settings store. Null when the schema, or one of the keys and values
    // used here, is not installed (GSettings would abort on a missing one).
    static std::unique_ptr<GnomeMouseSettings> Open();
    // The same settings kept in the key file `file` instead of the desktop's store (created
    // when missing). Null as for Open().
    static std::unique_ptr<GnomeMouseSettings> OpenKeyFile(const std::filesystem::path& file);

    // Takes over the reference to `settings`; only Open() and OpenKeyFile() can make one.
    GnomeMouseSettings(Key, _GSettings* settings);
    ~GnomeMouseSettings() override;
    GnomeMouseSettings(const GnomeMouseSettings&) = delete;
    GnomeMouseSettings& operator=(const GnomeMouseSettings&) = delete;

    // Milliseconds; values up to 0 give the desktop's default back, values above 5000 are 5000.
    int32_t GetDoubleClickTime() override;
    bool SetDoubleClickTime(int32_t ms) override;
    std::optional<int32_t> GetWheelScrollLines() override;
    bool SetWheelScrollLines(int32_t lines) override;
    // (6, 10, 1) is the adaptive acceleration profile, (0, 0, 0) the flat one; the desktop's
    // "default" profile reads as nullopt. Setting: any acceleration other than 0 is adaptive.
    std::optional<MouseAcceleration> GetMouse() override;
    bool SetMouse(const MouseAcceleration& value) override;
    // 1..20 (values outside are clamped); 10 is the desktop's middle speed.
    std::optional<int32_t> GetMouseSpeed() override;
    bool SetMouseSpeed(int32_t speed) override;
    std::optional<int32_t> GetMouseTrails() override;
    bool SetMouseTrails(int32_t trails) override;
    // GSettings tells running programs by itself; this only waits until the changes are
    // written to the desktop's store.
    void Broadcast(uint32_t action) override;

private:
    struct Unref {
        void operator()(_GSettings* settings) const;
    };

    std::unique_ptr<_GSettings, Unref> m_settings;
    std::mutex m_lock;
    // The desktop has no wheel-lines or pointer-trails setting: those are only remembered and
    // logged, so that a second apply of the same profile sets nothing.
    LoggedSystemMouseSettings m_unsupported;
};

}  // namespace pexon
