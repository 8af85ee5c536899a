// Helpers of the desktop mouse-settings tests: an environment variable set for one test, and
// the values a key-file settings store holds, read with GLib's own key-file reader.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <glib.h>

namespace pexon::test {

inline constexpr const char* kMouseGroup = "org/gnome/desktop/peripherals/mouse";

// Sets (or, with nullptr, removes) one environment variable and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = ::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name.c_str(), m_old->c_str(), 1); else ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The text of `key` in the mouse group of the key file (GVariant text: "550", "0.4",
// "'adaptive'"), or nullopt when the file or the key is missing.
inline std::optional<std::string> StoredText(const std::filesystem::path& file, const char* key) {
    GKeyFile* keyFile = g_key_file_new();
    std::optional<std::string> result;
    if (g_key_file_load_from_file(keyFile, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
        if (gchar* value = g_key_file_get_value(keyFile, kMouseGroup, key, nullptr)) {
            result = value;
            g_free(value);
        }
    }
    g_key_file_free(keyFile);
    return result;
}

// The stored speed as a number, or nullopt.
inline std::optional<double> StoredDouble(const std::filesystem::path& file, const char* key) {
    const std::optional<std::string> text = StoredText(file, key);
    if (!text) return std::nullopt;
    return std::stod(*text);
}

}  // namespace pexon::test
