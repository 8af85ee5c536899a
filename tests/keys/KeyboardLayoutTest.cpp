/*
 * Checks how the keyboard layout for key names is chosen and compiled. SystemKeyboardLayoutNames
 * takes layout and variant from XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT, then from a settings
 * file, and otherwise uses us. CKeyboardLayout compiles those names with xkb, or falls back to a
 * built-in US table. SystemKeyboardLayout hands out one shared layout until
 * ReloadSystemKeyboardLayout replaces it, so tests that change the environment through ScopedEnv
 * must reload. Tests that need installed xkb data skip themselves when it is absent.
 */
#include "keys/KeyboardLayout.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "TestSources.h"
#include "keys/KeyName.h"
#include "keys/ScanCodes.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;

// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a std::string because a later setenv or unsetenv may overwrite
    // the text getenv pointed to. Only the name pointer is kept, so the name must outlive the
    // object; the tests pass string literals.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the saved value, or unsets the variable if it had none. Locals are destroyed in
    // reverse order, so nested objects for one variable unwind back to the first value.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // With copying disabled, exactly one object restores each variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs and different tests out of each other's
        // files. remove_all first clears anything left by an aborted run.
        m_dir = fs::temp_directory_path() /
                ("pexon-keys-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // ScopedEnv locals in the test body are destroyed before TearDown runs, so the reload here
    // sees the restored environment.
    void TearDown() override {
        fs::remove_all(m_dir);
        // Later tests see the session's own layout again.
        ReloadSystemKeyboardLayout();
    }

    fs::path WriteDefaults(const std::string& text) {
        const fs::path file = m_dir / "keyboard";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is returned. Each call truncates the same file.
        std::ofstream(file) << text;
        return file;
    }

    // FromXkb is false when the layout fell back to the built-in table, as the test without xkb
    // data shows. This call therefore probes whether xkb data is installed.
    static bool HaveXkbData() { return CKeyboardLayout({"us", ""}).FromXkb(); }

    fs::path m_dir;
    test::TestSources m_texts;
};

// The positions behind the layout: each code lands on the Linux key that sits where the US
// layout has it.
TEST(ScanCodes, VirtualKeysLandOnTheirLinuxKeys) {
    // A code with no scan code expects 0 instead of passing 0 to EvdevOfScanCode. Codes 0x6C,
    // 0x7C, 0xFD, 0xFF and 0x100 must have none.
    const std::pair<uint32_t, int> cases[] = {
        {0xBA, KEY_SEMICOLON}, {0xBB, KEY_EQUAL}, {0xBC, KEY_COMMA}, {0xBD, KEY_MINUS},
        {0xBE, KEY_DOT}, {0xBF, KEY_SLASH}, {0xC0, KEY_GRAVE}, {0xDB, KEY_LEFTBRACE},
        {0xDC, KEY_BACKSLASH}, {0xDD, KEY_RIGHTBRACE}, {0xDE, KEY_APOSTROPHE}, {0xE2, KEY_102ND},
        {'A', KEY_A}, {'Q', KEY_Q}, {'Z', KEY_Z}, {'0', KEY_0}, {'1', KEY_1},
        {0x08, KEY_BACKSPACE}, {0x0D, KEY_ENTER}, {0x13, KEY_PAUSE}, {0x1B, KEY_ESC}, {0x20, KEY_SPACE},
        {0x21, KEY_PAGEUP}, {0x22, KEY_PAGEDOWN}, {0x23, KEY_END}, {0x24, KEY_HOME},
        {0x25, KEY_LEFT}, {0x26, KEY_UP}, {0x27, KEY_RIGHT}, {0x28, KEY_DOWN},
        {0x2C, KEY_SYSRQ}, {0x2D, KEY_INSERT}, {0x2E, KEY_DELETE},
        {0x5B, KEY_LEFTMETA}, {0x5C, KEY_RIGHTMETA}, {0x5D, KEY_COMPOSE},
        {0x60, KEY_KP0}, {0x67, KEY_KP7}, {0x6A, KEY_KPASTERISK}, {0x6B, KEY_KPPLUS},
        {0x6D, KEY_KPMINUS}, {0x6E, KEY_KPDOT}, {0x6F, KEY_KPSLASH},
        {0x70, KEY_F1}, {0x79, KEY_F10}, {0x7A, KEY_F11}, {0x7B, KEY_F12},
        {0x90, KEY_NUMLOCK}, {0x91, KEY_SCROLLLOCK},
        {0xA0, KEY_LEFTSHIFT}, {0xA1, KEY_RIGHTSHIFT}, {0xA2, KEY_LEFTCTRL}, {0xA3, KEY_RIGHTCTRL},
        {0xA4, KEY_LEFTALT}, {0xA5, KEY_RIGHTALT},
        {0x6C, 0}, {0x7C, 0}, {0xFD, 0}, {0xFF, 0}, {0x100, 0},
    };
    for (const auto& [vk, key] : cases) {
        SCOPED_TRACE(vk);
        const uint16_t scan = ScanCodeOfVk(vk);
        EXPECT_EQ(scan != 0 ? EvdevOfScanCode(scan) : 0, key);
    }
}

TEST_F(KeyboardLayoutTest, NamesComeFromTheEnvironmentFirst) {
    const fs::path defaults = WriteDefaults("XKBLAYOUT=\"fr\"\nXKBVARIANT=\"\"\n");
    // The file names fr, so getting de shows that the environment wins over the file.
    const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "de");
    const ScopedEnv variant("XKB_DEFAULT_VARIANT", "nodeadkeys");
    const KeyboardLayoutNames names = SystemKeyboardLayoutNames(defaults);
    EXPECT_EQ(names.layout, "de");
    EXPECT_EQ(names.variant, "nodeadkeys");
}

TEST_F(KeyboardLayoutTest, NamesFallBackToTheSettingsFileThenUs) {
    const ScopedEnv layout("XKB_DEFAULT_LAYOUT", nullptr);
    const ScopedEnv variant("XKB_DEFAULT_VARIANT", "dvorak");  // without a layout it is not used
    // The parser must skip the comment line, other keys and leading spaces, and accept single
    // quotes. It must keep comma lists unchanged, including a trailing empty variant.
    const fs::path defaults = WriteDefaults(
        "# KEYBOARD CONFIGURATION FILE\n"
        "XKBMODEL=\"pc105\"\n"
        "  XKBLAYOUT='de,us'\n"
        "XKBVARIANT=\"nodeadkeys,\"\n"
        "XKBOPTIONS=\"grp:alt_shift_toggle\"\n");
    KeyboardLayoutNames names = SystemKeyboardLayoutNames(defaults);
    EXPECT_EQ(names.layout, "de,us");
    EXPECT_EQ(names.variant, "nodeadkeys,");

    // A missing file leads to us with an empty variant.
    names = SystemKeyboardLayoutNames(m_dir / "missing");
    EXPECT_EQ(names.layout, "us");
    EXPECT_EQ(names.variant, "");
}

// A name that could point xkb at a path is not used; the next source is.
TEST_F(KeyboardLayoutTest, NamesThatCouldStepOutsideXkbDataAreSkipped) {
    const fs::path defaults = WriteDefaults("XKBLAYOUT=\"fr\"\n");
    {
        // A layout with path parts is refused, and the file's fr is used instead.
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "../../../tmp/evil");
        EXPECT_EQ(SystemKeyboardLayoutNames(defaults).layout, "fr");
    }
    {
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "de");
        // A bad variant alone discards a valid environment layout too, so the pair is taken or
        // skipped together.
        const ScopedEnv variant("XKB_DEFAULT_VARIANT", "x/y");
        EXPECT_EQ(SystemKeyboardLayoutNames(defaults).layout, "fr");
    }
    const ScopedEnv layout("XKB_DEFAULT_LAYOUT", nullptr);
    // With the environment unset, a file value with a slash or trailing shell text ends at us.
    EXPECT_EQ(SystemKeyboardLayoutNames(WriteDefaults("XKBLAYOUT=\"/etc/passwd\"\n")).layout, "us");
    EXPECT_EQ(SystemKeyboardLayoutNames(WriteDefaults("XKBLAYOUT=\"us\" ; rm -rf /\n")).layout, "us");
}

struct PunctuationCase {
    uint32_t vk;
    std::u16string us;
    std::u16string german;
};

// What the punctuation keys type on a US and a German keyboard: letters upper-cased, the German
// sharp s kept, dead keys by their accent.
const PunctuationCase kPunctuation[] = {
    {0xBA, u";", u"\u00D6"}, {0xBB, u"=", u"\u00B4"}, {0xBC, u",", u","},  {0xBD, u"-", u"\u00DF"},
    {0xBE, u".", u"."},      {0xBF, u"/", u"-"},      {0xC0, u"`", u"^"},  {0xDB, u"[", u"\u00DC"},
    {0xDC, u"\\", u"#"},     {0xDD, u"]", u"+"},      {0xDE, u"'", u"\u00C4"},
};

TEST_F(KeyboardLayoutTest, PunctuationFollowsTheSessionLayout) {
    if (!HaveXkbData()) {
        GTEST_SKIP() << "no xkb data on this machine";
    }
    // Clearing the variant keeps a value from the runner's environment from altering either
    // layout.
    const ScopedEnv variant("XKB_DEFAULT_VARIANT", nullptr);
    {
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "us");
        // The shared layout stays as it is until reloaded, so each environment change is followed
        // by a reload.
        ReloadSystemKeyboardLayout();
        // Requiring xkb for the US pass shows the US names come from compiled data, not from the
        // built-in table that gives the same text.
        ASSERT_TRUE(SystemKeyboardLayout()->FromXkb());
        for (const PunctuationCase& c : kPunctuation) {
            SCOPED_TRACE(c.vk);
            EXPECT_EQ(KeyName(c.vk, m_texts), c.us);
        }
    }
    {
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "de");
        ReloadSystemKeyboardLayout();
        // Checking the names first confirms the reload picked up de before the German texts are
        // compared.
        EXPECT_EQ(SystemKeyboardLayout()->Names().layout, "de");
        for (const PunctuationCase& c : kPunctuation) {
            SCOPED_TRACE(c.vk);
            EXPECT_EQ(KeyName(c.vk, m_texts), c.german);
        }
    }
}

TEST_F(KeyboardLayoutTest, VariantsAndLayoutListsAreHonoured) {
    if (!HaveXkbData()) {
        GTEST_SKIP() << "no xkb data on this machine";
    }
    // Dvorak puts S where US has ';' and Z where US has '/'.
    const CKeyboardLayout dvorak({"us", "dvorak"});
    EXPECT_EQ(KeyName(0xBA, m_texts, dvorak), u"S");
    EXPECT_EQ(KeyName(0xBF, m_texts, dvorak), u"Z");
    // With several layouts the first one names the keys.
    const CKeyboardLayout list({"de,us", ""});
    EXPECT_EQ(KeyName(0xBA, m_texts, list), u"\u00D6");
}

TEST_F(KeyboardLayoutTest, UnknownLayoutFallsBackToUs) {
    if (!HaveXkbData()) {
        GTEST_SKIP() << "no xkb data on this machine";
    }
    for (const KeyboardLayoutNames& names : {KeyboardLayoutNames{"zz", ""}, KeyboardLayoutNames{"de", "nosuchvariant"},
                                             KeyboardLayoutNames{"../de", ""}}) {
        SCOPED_TRACE(names.layout + "/" + names.variant);
        // Each of these names is refused or fails to compile, yet the layout still comes from xkb,
        // under the us names.
        const CKeyboardLayout layout(names);
        EXPECT_TRUE(layout.FromXkb());
        EXPECT_EQ(layout.Names().layout, "us");
        EXPECT_EQ(KeyName(0xBA, m_texts, layout), u";");
    }
}

// Without any xkb data the built-in US table names the keys. Every folder xkb looks in is
// pointed at one that does not exist, as on a machine without the xkb data package.
TEST_F(KeyboardLayoutTest, WithoutXkbDataTheUsTableIsUsed) {
    const std::string none = (m_dir / "none").string();
    const ScopedEnv root("XKB_CONFIG_ROOT", none.c_str());
    const ScopedEnv extra("XKB_CONFIG_EXTRA_PATH", none.c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", none.c_str());
    const ScopedEnv home("HOME", none.c_str());
    const CKeyboardLayout layout({"de", ""});
    ASSERT_FALSE(layout.FromXkb());
    // The fallback also reports us as its names, even though de was asked for.
    EXPECT_EQ(layout.Names().layout, "us");
    for (const PunctuationCase& c : kPunctuation) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(KeyName(c.vk, m_texts, layout), c.us);
    }
    EXPECT_EQ(KeyName(0xE2, m_texts, layout), u"<");  // fixed name, not the table
}

// A layout handed out before a reload stays usable and unchanged.
TEST_F(KeyboardLayoutTest, ReloadLeavesEarlierLayoutsIntact) {
    if (!HaveXkbData()) {
        GTEST_SKIP() << "no xkb data on this machine";
    }
    const ScopedEnv variant("XKB_DEFAULT_VARIANT", nullptr);
    // Holding a shared_ptr keeps the German layout alive after the reload replaces the shared one.
    std::shared_ptr<const CKeyboardLayout> german;
    {
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "de");
        ReloadSystemKeyboardLayout();
        german = SystemKeyboardLayout();
        EXPECT_EQ(SystemKeyboardLayout(), german);  // compiled once, shared afterwards
    }
    const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "us");
    ReloadSystemKeyboardLayout();
    // The two-argument KeyName follows the reloaded US layout, while the held German layout still
    // gives the U umlaut.
    EXPECT_EQ(KeyName(0xDB, m_texts), u"[");
    EXPECT_EQ(KeyName(0xDB, m_texts, *german), u"\u00DC");
}

// Names may be asked for from the apply workers while the window thread reloads the layout.
TEST_F(KeyboardLayoutTest, SharedLayoutServesSeveralThreads) {
    const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "us");
    const ScopedEnv variant("XKB_DEFAULT_VARIANT", nullptr);
    // Evdev 39 is KEY_SEMICOLON, where 0xBA lands. A fresh US layout built the same way gives the
    // expected text with or without xkb data.
    const std::u16string expected = CKeyboardLayout({"us", ""}).CharOfEvdev(39);
    ReloadSystemKeyboardLayout();
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the counters need no lock, and they are read only
    // after every join.
    std::vector<int> wrong(4, 0);
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                wrong[t] += KeyName(0xBA, m_texts) != expected ? 1 : 0;
            }
        });
    }
    // Reloads run while the workers are still naming keys. Each reload installs an equal US
    // layout, so every lookup must still return the US text, whichever layout it reaches.
    for (int i = 0; i < 5; ++i) {
        ReloadSystemKeyboardLayout();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace pexon
