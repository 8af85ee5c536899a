/*
 * Gives each test private program, data and runtime folders under the temporary folder, with the
 * reference Cfg.ini, Led.ini and text.xml copied in, Debug set to 1 and a skin mark written, and
 * points the three environment variables at them. SetUp also sends log lines into m_log and plain
 * boxes into m_boxes. TearDown drops those hooks, restores the environment, resets gVar and the
 * text table, and removes the whole tree. SetOption, SetText and WriteMark edit the copies, so a
 * test calls them before it starts the program.
 */
#include "AppTestFolder.h"
#include "tests/support/ConfigEdit.h"
#include "tests/support/TempFolder.h"

#include "app/Log.h"
#include "app/LogHooks.h"
#include "app/SkinMark.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"

#include <unistd.h>

#include <cstdlib>
#include <regex>

namespace fs = std::filesystem;

namespace pexon::test {
namespace {

constexpr const char* kEnvNames[] = {"PEXON_PROGRAM_DIR", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

}  // namespace

void AppTestFolder::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id plus the test name keeps parallel test processes and successive tests apart,
    // and remove_all then clears whatever an interrupted run with the same name left behind.
    m_root = fs::temp_directory_path() /
             ("pexon-app-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(m_root);
    m_program = m_root / "program";
    m_share = m_root / "share";
    m_runtime = m_root / "run";
    fs::create_directories(m_program / "skins");
    fs::create_directories(m_runtime);
    // Replacing the rights leaves only the owner's, so the runtime folder is private to this user.
    fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"Cfg.ini", "Led.ini", "text.xml"}) {
        fs::copy_file(fs::path(PEXON_TEST_DATA) / name, m_program / name);
    }
    SetOption("Debug", "1");
    WriteMark(u"Pexon");

    for (const char* name : kEnvNames) {
        const char* old = std::getenv(name);
        // An unset variable is saved as empty, and TearDown unsets every empty saved value, so a
        // variable that was set to an empty string comes back unset.
        m_savedEnv.emplace_back(name, old ? old : "");
    }
    ::setenv("PEXON_PROGRAM_DIR", m_program.c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_share.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);

    SetLogDebugOutput([this](std::string_view line) {
        // A leading "QX  " is dropped so that FindLine prefixes match the text after it.
        if (line.substr(0, 4) == "QX  ") line.remove_prefix(4);
        m_log.emplace_back(line);
    });
    SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
        m_boxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
    });
}

void AppTestFolder::TearDown() {
    LogReset();
    SetLogDebugOutput({});
    SetPlainBoxHandler({});
    for (const auto& [name, value] : m_savedEnv) {
        if (value.empty()) ::unsetenv(name.c_str()); else ::setenv(name.c_str(), value.c_str(), 1);
    }
    Texts().Clear();
    // gVar goes back to its default values, not to what it held before SetUp.
    gVar = GlobalVars{};
    fs::remove_all(m_root);
}

void AppTestFolder::SetOption(const std::string& key, const std::string& value) {
    SetConfigValue(m_program / "Cfg.ini", key, value);
}

void AppTestFolder::SetText(const std::string& key, const std::string& value) {
    std::string xml = ReadText(m_program / "text.xml");
    // The key goes into the pattern unescaped, so it must be a plain element name. Only an element
    // holding no other tag matches, and when none does the assertion returns before the file is
    // touched.
    const std::regex element("<" + key + ">[^<]*</" + key + ">");
    ASSERT_TRUE(std::regex_search(xml, element)) << key << " is not in text.xml";
    xml = std::regex_replace(xml, element, "<" + key + ">" + value + "</" + key + ">");
    WriteText(m_program / "text.xml", xml);
}

void AppTestFolder::WriteMark(std::u16string_view title) {
    ASSERT_EQ(WriteSkinMark(m_program / "skins" / "mak.skn", title), 1);
}

int AppTestFolder::FindLine(const std::string& prefix) const {
    for (size_t i = 0; i < m_log.size(); ++i) {
        // rfind from position 0 is a starts-with test; an empty prefix matches the first captured
        // line.
        if (m_log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace pexon::test
