// The catalogue's appdir names one folder below the user's application-data folder and can
// never move the profiles and macros anywhere else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "app/startup/DataFolder.h"
#include "catalogue/GlobalVars.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;

TEST(AppDir, OnlyASingleFolderNameIsUsed) {
    test::TempFolder dir("appdir");
    // XDG_DATA_HOME is pointed into the temporary folder so DataFolderPath resolves below it; the
    // old value is restored at the end, with an empty old value treated as unset.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldDataHome = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    std::vector<std::string> log;
    // Log lines are captured through the debug output hook so the refusal message can be checked;
    // the previous hook is put back after the cases.
    const LogDebugOutput previous = SetLogDebugOutput([&](std::string_view line) { log.emplace_back(line); });
    LogOpen(1);

    struct Case {
        std::u16string appdir;
        fs::path expected;
    };
    const fs::path home = dir / "share";
    // A name with a slash, a newline, or one that is exactly . or .. is refused and gives the data
    // home itself, while ..x is an ordinary name and kept.
    const Case cases[] = {
        {u"Pexon", home / "Pexon" / ""},
        {u"Vexa Pexon.2", home / "Vexa Pexon.2" / ""},
        {u"..x", home / "..x" / ""},
        {u"../../x", home / ""},
        {u"/tmp/x", home / ""},
        {u"a/b", home / ""},
        {u"..", home / ""},
        {u".", home / ""},
        {u"a\nb", home / ""},
    };
    for (const Case& c : cases) {
        gVar.appdir = c.appdir;
        log.clear();
        EXPECT_EQ(DataFolderPath(), c.expected) << std::string(c.appdir.begin(), c.appdir.end());
        const bool refused = c.expected == home / "";
        EXPECT_EQ(!log.empty() && log.back().find("not a single folder name") != std::string::npos, refused)
            << std::string(c.appdir.begin(), c.appdir.end());
    }

    LogReset();
    SetLogDebugOutput(previous);
    gVar = GlobalVars{};
    if (oldDataHome.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
}

}  // namespace
}  // namespace pexon
