// Where Quillet keeps its registry and looks for installer windows.
#include "installer/system/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pexon::quillet {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable for one test.
class ScopedVariable {
public:
    // The previous value is saved (nullopt when unset) so the destructor restores the exact
    // earlier state. Only the name pointer is kept, so the name must outlive the object.
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1); else ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// An unset root, an empty window variable and no XDG_RUNTIME_DIR all lead to the fixed defaults.
TEST(QuilletSettingsTest, DefaultsApplyWhenNothingIsSet) {
    ScopedVariable root(kRegistryRootVariable, std::nullopt);
    ScopedVariable windows(kWindowDirVariable, "");
    ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const QuilletSettings settings = LoadSettings();
    EXPECT_EQ(settings.registryRoot, fs::path("/var/lib/quillet/registry"));
    EXPECT_EQ(settings.windowMarkerFolder, fs::path("/run/quillet/windows"));
}

// A relative root is resolved against the current folder. With the window variable unset, markers
// go to XDG_RUNTIME_DIR/quillet/windows.
TEST(QuilletSettingsTest, TheEnvironmentChoosesTheFolders) {
    ScopedVariable root(kRegistryRootVariable, "relative/store");
    ScopedVariable windows(kWindowDirVariable, std::nullopt);
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    QuilletSettings settings = LoadSettings();
    EXPECT_EQ(settings.registryRoot, fs::current_path() / "relative/store");
    EXPECT_EQ(settings.windowMarkerFolder, fs::path("/run/user/1000/quillet/windows"));

    // Declared after windows, this object is destroyed first, so windows still restores the
    // original value last.
    ScopedVariable explicitWindows(kWindowDirVariable, "/tmp/markers");
    settings = LoadSettings();
    EXPECT_EQ(settings.windowMarkerFolder, fs::path("/tmp/markers"));
}

}  // namespace
}  // namespace pexon::quillet
