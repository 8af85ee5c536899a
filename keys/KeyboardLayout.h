// The keyboard layout the user types with, reduced to what key names need: the character each
// key types without modifiers. It comes from the xkb keymap of the session's layout; a machine
// without xkb data gets the US layout from a table of our own.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace pexon {

struct KeyboardLayoutNames {
    std::string layout;   // xkb layout list, e.g. "de" or "de,us"; the first one is used
    std::string variant;  // xkb variant list, may be empty
};

// XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT when the layout is set there; otherwise
// XKBLAYOUT and XKBVARIANT from the console keyboard settings file; otherwise "us". A source
// whose names hold anything but letters, digits and "_-,()" is skipped, so a name can never
// steer xkb towards files outside its own data.
KeyboardLayoutNames SystemKeyboardLayoutNames(
    const std::filesystem::path& keyboardDefaults = "/etc/default/keyboard");

class CKeyboardLayout {
public:
    // Compiles the layout with xkb; a layout xkb cannot compile falls back to xkb's "us", and
    // no xkb data at all to the built-in US table.
    explicit CKeyboardLayout(const KeyboardLayoutNames& names);

    // The upper-case character the key with this Linux input keycode types without modifiers
    // (dead keys give their spacing accent); empty for a key that types no visible character.
    std::u16string CharOfEvdev(uint16_t evdev) const;

    bool FromXkb() const { return m_bFromXkb; }
    // The names in use: the requested ones, or "us" after a fall back.
    const KeyboardLayoutNames& Names() const { return m_names; }

private:
    void FillFromUsTable();

    std::array<char32_t, 256> m_chars{};  // by evdev keycode; 0 = no character
    KeyboardLayoutNames m_names;
    bool m_bFromXkb = false;
};

// The session's layout, compiled on first use and shared by every thread afterwards.
std::shared_ptr<const CKeyboardLayout> SystemKeyboardLayout();
// Compiles the session's layout again (after the user switched layouts); callers holding the
// previous one keep a valid object.
void ReloadSystemKeyboardLayout();

}  // namespace pexon
