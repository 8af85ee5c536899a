// Which backend the program and pexonctl install: GNOME's settings on a GNOME-family desktop
// with the schema installed, the logged no-op backend everywhere else, never an abort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "device/desktop/DesktopMouseSettings.h"
#include "device/desktop/GnomeMouseSettings.h"
#include "tests/device/desktop/DesktopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace pexon::test {
namespace {

TEST(DesktopChoiceTest, GnomeFamilyDesktops) {
    struct Case {
        const char* currentDesktop;
        bool gnome;
    };
    const std::vector<Case> cases = {
        {"GNOME", true},          {"gnome", true},         {"ubuntu:GNOME", true},   {"GNOME-Classic:GNOME", true},
        {"GNOME-Flashback", true}, {"Budgie:GNOME", true}, {"Pantheon", true},       {"", false},
        {"KDE", false},           {"X-Cinnamon", false},   {"MATE", false},          {"Unity", false},
        {"XFCE", false},          {"GNOMEish", false},     {"KDE:", false},          {":", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGnomeFamilyDesktop(c.currentDesktop), c.gnome) << c.currentDesktop;
    }
}

class DesktopChoiceEnvTest : public ::testing::Test {
protected:
    // The GNOME backend opened here uses GIO's default store: the memory one in this process.
    ScopedEnv m_backend{"GSETTINGS_BACKEND", "memory"};
};

TEST_F(DesktopChoiceEnvTest, GnomeDesktopWithTheSchemaGetsTheGnomeBackend) {
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const std::unique_ptr<SystemMouseSettings> settings = MakeDesktopMouseSettings();
    EXPECT_NE(dynamic_cast<GnomeMouseSettings*>(settings.get()), nullptr);
}

TEST_F(DesktopChoiceEnvTest, OtherOrUnknownDesktopsGetTheLoggedNoOp) {
    for (const char* name : {static_cast<const char*>(nullptr), "", "KDE", "X-Cinnamon"}) {
        SCOPED_TRACE(name ? name : "(unset)");
        const ScopedEnv desktop("XDG_CURRENT_DESKTOP", name);
        const std::unique_ptr<SystemMouseSettings> settings = MakeDesktopMouseSettings();
        EXPECT_NE(dynamic_cast<LoggedSystemMouseSettings*>(settings.get()), nullptr);
    }
}

TEST_F(DesktopChoiceEnvTest, InstallKeepsOneBackendForTheProcess) {
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    SystemMouseSettings& installed = InstallDesktopMouseSettings();
    EXPECT_EQ(&GetSystemMouseSettings(), &installed);
    EXPECT_NE(dynamic_cast<GnomeMouseSettings*>(&installed), nullptr);
    EXPECT_EQ(&InstallDesktopMouseSettings(), &installed);
}

// GIO finds its schemas once per process, so each of these runs in a process of its own with
// no system data folders and GSETTINGS_SCHEMA_DIR on a folder of the test's own: empty, or
// holding the compiled fixture schema `fixture`. Exit code 0: the no-op backend was chosen;
// 1: the GNOME one; 3: the fixture schema did not even load.
int ChoiceWithSchemasOf(const char* fixture) {
    int result = 2;
    {
        const TempFolder schemas("schemas");
        if (fixture) {
            const std::filesystem::path xml = std::filesystem::path(PEXON_TEST_FIXTURES) / "desktop" / fixture /
                                              "org.gnome.desktop.peripherals.mouse.gschema.xml";
            std::filesystem::copy_file(xml, schemas / xml.filename().string());
            const std::string command =
                std::string(PEXON_GLIB_COMPILE_SCHEMAS) + " '" + schemas.Path().string() + "'";
            if (std::system(command.c_str()) != 0) return 4;
        }
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::setenv("XDG_DATA_DIRS", schemas.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", schemas.Path().c_str(), 1);
        ::setenv("GSETTINGS_SCHEMA_DIR", schemas.Path().c_str(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        if (fixture) {
            GSettingsSchema* schema = g_settings_schema_source_lookup(g_settings_schema_source_get_default(),
                                                                      "org.gnome.desktop.peripherals.mouse", TRUE);
            if (!schema) return 3;
            g_settings_schema_unref(schema);
        }
        const std::unique_ptr<SystemMouseSettings> settings = MakeDesktopMouseSettings();
        if (dynamic_cast<LoggedSystemMouseSettings*>(settings.get())) result = 0;
        if (dynamic_cast<GnomeMouseSettings*>(settings.get())) result = 1;
    }
    return result;
}

TEST(DesktopChoiceDeathTest, MissingSchemaGivesTheNoOpBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, GIO not yet started
    // An abort fails the test as well as a wrong exit code.
    EXPECT_EXIT(std::exit(ChoiceWithSchemasOf(nullptr)), ::testing::ExitedWithCode(0), "");
}

TEST(DesktopChoiceDeathTest, SchemaWithoutTheAccelerationProfileGivesTheNoOpBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // GSettings would abort at the first read of the missing key.
    EXPECT_EXIT(std::exit(ChoiceWithSchemasOf("mouse-schema-without-acceleration")), ::testing::ExitedWithCode(0),
                "");
}

}  // namespace
}  // namespace pexon::test
