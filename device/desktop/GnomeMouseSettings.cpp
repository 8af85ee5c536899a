#include "device/desktop/GnomeMouseSettings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "app/Log.h"

namespace pexon {

namespace {

constexpr const char* kSchemaId = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kDoubleClickKey = "double-click";
constexpr const char* kSpeedKey = "speed";
constexpr const char* kAccelProfileKey = "accel-profile";
constexpr const char* kAdaptive = "adaptive";
constexpr const char* kFlat = "flat";

constexpr MouseAcceleration kAdaptiveTriple{6, 10, 1};
constexpr MouseAcceleration kFlatTriple{0, 0, 0};

// Double-click times longer than this make no sense as a double click; the other desktop
// this setting comes from caps it there too.
constexpr int32_t kMaxDoubleClickMs = 5000;

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct KeyUnref {
    void operator()(GSettingsSchemaKey* key) const { g_settings_schema_key_unref(key); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using KeyPtr = std::unique_ptr<GSettingsSchemaKey, KeyUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The key exists with the value type and accepts every value given (as strings).
bool KeyFits(GSettingsSchema* schema, const char* name, const char* type,
             std::initializer_list<const char*> values = {}) {
    if (!g_settings_schema_has_key(schema, name)) return false;
    const KeyPtr key(g_settings_schema_get_key(schema, name));
    if (!g_variant_type_equal(g_settings_schema_key_get_value_type(key.get()), G_VARIANT_TYPE(type))) return false;
    return std::all_of(values.begin(), values.end(), [&](const char* value) {
        const VariantPtr variant(g_variant_ref_sink(g_variant_new_string(value)));
        return g_settings_schema_key_range_check(key.get(), variant.get()) != FALSE;
    });
}

// The installed mouse schema with every key and value used here, or null. GSettings aborts
// the whole program on a schema or key that is not installed, so nothing is taken on trust.
SchemaPtr LookUpSchema() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) {
        LogWrite("Mouse settings: no GSettings schemas installed");
        return nullptr;
    }
    SchemaPtr schema(g_settings_schema_source_lookup(source, kSchemaId, TRUE));
    if (!schema) {
        LogWrite("Mouse settings: schema %s not installed", kSchemaId);
        return nullptr;
    }
    if (!KeyFits(schema.get(), kDoubleClickKey, "i") || !KeyFits(schema.get(), kSpeedKey, "d") ||
        !KeyFits(schema.get(), kAccelProfileKey, "s", {kAdaptive, kFlat})) {
        LogWrite("Mouse settings: schema %s lacks the keys this program uses", kSchemaId);
        return nullptr;
    }
    return schema;
}

// The desktop's speed runs from -1 (slowest) over 0 (its default) to 1 (fastest); the
// profile's from 1 over 10 to 20. Two straight pieces meet at 10 <-> 0 so that both ends
// meet too.
double SpeedToDesktop(int32_t speed) {
    const int32_t s = std::clamp(speed, 1, 20);
    return s <= 10 ? (s - 10) / 9.0 : (s - 10) / 10.0;
}

std::optional<int32_t> SpeedFromDesktop(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double v = std::clamp(value, -1.0, 1.0);
    return static_cast<int32_t>(std::lround(v < 0 ? 10.0 + 9.0 * v : 10.0 + 10.0 * v));
}

}  // namespace

void GnomeMouseSettings::Unref::operator()(_GSettings* settings) const { g_object_unref(settings); }

GnomeMouseSettings::GnomeMouseSettings(Key, _GSettings* settings) : m_settings(settings) {}

GnomeMouseSettings::~GnomeMouseSettings() = default;

std::unique_ptr<GnomeMouseSettings> GnomeMouseSettings::Open() {
    const SchemaPtr schema = LookUpSchema();
    if (!schema) return nullptr;
    return std::make_unique<GnomeMouseSettings>(Key{}, g_settings_new_full(schema.get(), nullptr, nullptr));
}

std::unique_ptr<GnomeMouseSettings> GnomeMouseSettings::OpenKeyFile(const std::filesystem::path& file) {
    const SchemaPtr schema = LookUpSchema();
    if (!schema) return nullptr;
    // Keys appear in the file under their full path, e.g. [org/gnome/desktop/peripherals/mouse].
    GSettingsBackend* backend = g_keyfile_settings_backend_new(file.c_str(), "/", nullptr);
    GSettings* settings = g_settings_new_full(schema.get(), backend, nullptr);
    g_object_unref(backend);  // the settings object keeps its own reference
    return std::make_unique<GnomeMouseSettings>(Key{}, settings);
}

int32_t GnomeMouseSettings::GetDoubleClickTime() {
    std::lock_guard lock(m_lock);
    return g_settings_get_int(m_settings.get(), kDoubleClickKey);
}

bool GnomeMouseSettings::SetDoubleClickTime(int32_t ms) {
    std::lock_guard lock(m_lock);
    if (!g_settings_is_writable(m_settings.get(), kDoubleClickKey)) {
        LogWrite("Mouse setting (GNOME): double-click time is locked, not set");
        return false;
    }
    // 0 (what the system page stores for a time it does not offer) means the desktop's own
    // default, never a double click nobody can make.
    if (ms <= 0) {
        g_settings_reset(m_settings.get(), kDoubleClickKey);
        LogWrite("Mouse setting (GNOME): double-click time %d, the desktop's default", ms);
        return true;
    }
    const int32_t value = std::min(ms, kMaxDoubleClickMs);
    LogWrite("Mouse setting (GNOME): double-click time %d ms", value);
    return g_settings_set_int(m_settings.get(), kDoubleClickKey, value) != FALSE;
}

std::optional<int32_t> GnomeMouseSettings::GetWheelScrollLines() { return m_unsupported.GetWheelScrollLines(); }

bool GnomeMouseSettings::SetWheelScrollLines(int32_t lines) { return m_unsupported.SetWheelScrollLines(lines); }

std::optional<MouseAcceleration> GnomeMouseSettings::GetMouse() {
    std::lock_guard lock(m_lock);
    gchar* profile = g_settings_get_string(m_settings.get(), kAccelProfileKey);
    const std::string name = profile ? profile : "";
    g_free(profile);
    if (name == kAdaptive) return kAdaptiveTriple;
    if (name == kFlat) return kFlatTriple;
    // "default" leaves the choice to each mouse: it may be either, so an apply sets it.
    return std::nullopt;
}

bool GnomeMouseSettings::SetMouse(const MouseAcceleration& value) {
    std::lock_guard lock(m_lock);
    const char* profile = value[2] != 0 ? kAdaptive : kFlat;
    LogWrite("Mouse setting (GNOME): acceleration %d %d %d, profile %s", value[0], value[1], value[2], profile);
    if (g_settings_set_string(m_settings.get(), kAccelProfileKey, profile)) return true;
    LogWrite("Mouse setting (GNOME): acceleration profile is locked, not set");
    return false;
}

std::optional<int32_t> GnomeMouseSettings::GetMouseSpeed() {
    std::lock_guard lock(m_lock);
    return SpeedFromDesktop(g_settings_get_double(m_settings.get(), kSpeedKey));
}

bool GnomeMouseSettings::SetMouseSpeed(int32_t speed) {
    std::lock_guard lock(m_lock);
    const double value = SpeedToDesktop(speed);
    LogWrite("Mouse setting (GNOME): pointer speed %d, desktop speed %.3f", speed, value);
    if (g_settings_set_double(m_settings.get(), kSpeedKey, value)) return true;
    LogWrite("Mouse setting (GNOME): pointer speed is locked, not set");
    return false;
}

std::optional<int32_t> GnomeMouseSettings::GetMouseTrails() { return m_unsupported.GetMouseTrails(); }

bool GnomeMouseSettings::SetMouseTrails(int32_t trails) { return m_unsupported.SetMouseTrails(trails); }

void GnomeMouseSettings::Broadcast(uint32_t action) {
    (void)action;
    g_settings_sync();
}

}  // namespace pexon
