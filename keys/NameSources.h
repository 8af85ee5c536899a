// What key and function names need from the rest of the program: language texts, the DPI of a
// step of the current sensor and the names of macros. The program binds these to its language
// table, its catalogue and its macro library; the names themselves stay free of those layers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexon {

// Texts in the user's language by key ("tc_click").
class KeyTexts {
public:
    virtual ~KeyTexts() = default;
    // The text for the key; a key the language file lacks gives whatever the language table
    // gives for a missing key (the names never look at it).
    virtual std::u16string Text(std::string_view key) const = 0;
};

class FunctionNameSources : public KeyTexts {
public:
    // The DPI of step step0 (0-based) of the current sensor's DPI table; 0 when no sensor is
    // current or the table has no such step.
    virtual uint32_t DpiOfCurrentStep(uint32_t step0) const = 0;
    // The name of the macro with this id in the macro library, or nothing when no macro has it.
    virtual std::optional<std::u16string> MacroName(uint32_t dwMacroId) const = 0;
};

}  // namespace pexon
