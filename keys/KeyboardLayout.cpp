#include "keys/KeyboardLayout.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace pexon {
namespace {

bool IsSafeXkbName(std::string_view name) {
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == ',' || c == '(' || c == ')';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<KeyboardLayoutNames> AcceptNames(std::string layout, std::string variant) {
    if (layout.empty() || !IsSafeXkbName(layout) || !IsSafeXkbName(variant)) {
        return std::nullopt;
    }
    return KeyboardLayoutNames{std::move(layout), std::move(variant)};
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The settings file is shell syntax, but only plain NAME=value lines (value optionally quoted)
// are read; it is never run.
std::optional<KeyboardLayoutNames> NamesFromDefaultsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::string layout;
    std::string variant;
    std::string line;
    for (int count = 0; count < 1000 && std::getline(in, line); ++count) {
        const std::string_view text = Trim(line);
        const auto eq = text.find('=');
        if (text.empty() || text.front() == '#' || eq == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trim(text.substr(0, eq));
        std::string_view value = Trim(text.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (name == "XKBLAYOUT") {
            layout = value;
        } else if (name == "XKBVARIANT") {
            variant = value;
        }
    }
    return AcceptNames(std::move(layout), std::move(variant));
}

// Dead keys type nothing by themselves; they are named by the accent they put on the next letter.
char32_t SpacingAccentOf(xkb_keysym_t sym) {
    switch (sym) {
        case XKB_KEY_dead_grave: return U'`';
        case XKB_KEY_dead_acute: return U'\u00B4';
        case XKB_KEY_dead_circumflex: return U'^';
        case XKB_KEY_dead_tilde: return U'~';
        case XKB_KEY_dead_macron: return U'\u00AF';
        case XKB_KEY_dead_breve: return U'\u02D8';
        case XKB_KEY_dead_abovedot: return U'\u02D9';
        case XKB_KEY_dead_diaeresis: return U'\u00A8';
        case XKB_KEY_dead_abovering: return U'\u02DA';
        case XKB_KEY_dead_doubleacute: return U'\u02DD';
        case XKB_KEY_dead_caron: return U'\u02C7';
        case XKB_KEY_dead_cedilla: return U'\u00B8';
        case XKB_KEY_dead_ogonek: return U'\u02DB';
        default: return 0;
    }
}

bool IsVisible(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

char32_t UpperCharOfSym(xkb_keysym_t sym) {
    const char32_t plain = xkb_keysym_to_utf32(sym);
    if (plain == 0) {
        return SpacingAccentOf(sym);
    }
    // A letter without a one-character capital (German sharp s) keeps its own form.
    const char32_t upper = xkb_keysym_to_utf32(xkb_keysym_to_upper(sym));
    return upper != 0 ? upper : plain;
}

struct XkbContextDeleter {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
};
struct XkbKeymapDeleter {
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
};
using XkbContextPtr = std::unique_ptr<xkb_context, XkbContextDeleter>;
using XkbKeymapPtr = std::unique_ptr<xkb_keymap, XkbKeymapDeleter>;

// A layout name that does not exist is an ordinary outcome here (we fall back), not something
// to print on the user's terminal.
void QuietXkbLog(xkb_context*, xkb_log_level, const char*, va_list) {}

XkbKeymapPtr CompileKeymap(xkb_context* context, const KeyboardLayoutNames& names) {
    xkb_rule_names rules{};
    rules.layout = names.layout.c_str();
    rules.variant = names.variant.empty() ? nullptr : names.variant.c_str();
    return XkbKeymapPtr(xkb_keymap_new_from_names(context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

}  // namespace

KeyboardLayoutNames SystemKeyboardLayoutNames(const std::filesystem::path& keyboardDefaults) {
    const char* envLayout = std::getenv("XKB_DEFAULT_LAYOUT");
    if (envLayout != nullptr && *envLayout != '\0') {
        const char* envVariant = std::getenv("XKB_DEFAULT_VARIANT");
        if (auto names = AcceptNames(envLayout, envVariant != nullptr ? envVariant : "")) {
            return *names;
        }
    }
    if (auto names = NamesFromDefaultsFile(keyboardDefaults)) {
        return *names;
    }
    return KeyboardLayoutNames{"us", ""};
}

CKeyboardLayout::CKeyboardLayout(const KeyboardLayoutNames& names) : m_names(names) {
    // The environment already went into the names; xkb must not mix its own reading of it in.
    // The data folders are added only once the log is quiet; without any of them there is
    // nothing to compile.
    constexpr auto kFlags =
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_ENVIRONMENT_NAMES | XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    XkbContextPtr context(xkb_context_new(kFlags));
    if (context) {
        xkb_context_set_log_fn(context.get(), QuietXkbLog);
        xkb_context_include_path_append_default(context.get());
    }
    if (!context || xkb_context_num_include_paths(context.get()) == 0) {
        FillFromUsTable();
        return;
    }
    XkbKeymapPtr keymap;
    if (!m_names.layout.empty() && IsSafeXkbName(m_names.layout) && IsSafeXkbName(m_names.variant)) {
        keymap = CompileKeymap(context.get(), m_names);
    }
    if (!keymap) {
        m_names = KeyboardLayoutNames{"us", ""};
        keymap = CompileKeymap(context.get(), m_names);
    }
    if (!keymap) {
        FillFromUsTable();
        return;
    }
    m_bFromXkb = true;
    // Everything is looked up now, so the object is immutable and free to share between
    // threads, and the keymap need not be kept.
    for (uint32_t evdev = 1; evdev < m_chars.size(); ++evdev) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), evdev + 8, 0, 0, &syms);
        if (count == 1) {
            const char32_t c = UpperCharOfSym(syms[0]);
            m_chars[evdev] = IsVisible(c) ? c : 0;
        }
    }
}

void CKeyboardLayout::FillFromUsTable() {
    m_bFromXkb = false;
    m_names = KeyboardLayoutNames{"us", ""};
    m_chars.fill(0);
    // The main block of a US keyboard, row by row, by evdev keycode.
    constexpr std::pair<uint16_t, std::string_view> kRows[] = {
        {2, "1234567890-="}, {16, "QWERTYUIOP[]"}, {30, "ASDFGHJKL;'`"}, {43, "\\ZXCVBNM,./"},
    };
    for (const auto& [first, keys] : kRows) {
        for (size_t i = 0; i < keys.size(); ++i) {
            m_chars[first + i] = static_cast<unsigned char>(keys[i]);
        }
    }
    m_chars[55] = U'*';  // keypad operators
    m_chars[74] = U'-';
    m_chars[78] = U'+';
    m_chars[98] = U'/';
    m_chars[57] = U' ';
    m_chars[86] = U'<';  // the extra key beside left Shift
}

std::u16string CKeyboardLayout::CharOfEvdev(uint16_t evdev) const {
    const char32_t c = evdev < m_chars.size() ? m_chars[evdev] : 0;
    if (c == 0) {
        return {};
    }
    if (c < 0x10000) {
        return std::u16string(1, static_cast<char16_t>(c));
    }
    const char32_t v = c - 0x10000;
    return std::u16string{static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

namespace {

struct SharedLayout {
    std::mutex mutex;
    std::shared_ptr<const CKeyboardLayout> layout;
};

SharedLayout& TheSharedLayout() {
    static SharedLayout shared;
    return shared;
}

}  // namespace

std::shared_ptr<const CKeyboardLayout> SystemKeyboardLayout() {
    SharedLayout& shared = TheSharedLayout();
    const std::lock_guard lock(shared.mutex);
    if (!shared.layout) {
        shared.layout = std::make_shared<const CKeyboardLayout>(SystemKeyboardLayoutNames());
    }
    return shared.layout;
}

void ReloadSystemKeyboardLayout() {
    auto fresh = std::make_shared<const CKeyboardLayout>(SystemKeyboardLayoutNames());
    SharedLayout& shared = TheSharedLayout();
    const std::lock_guard lock(shared.mutex);
    shared.layout = std::move(fresh);
}

}  // namespace pexon
