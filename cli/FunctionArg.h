// A button's or key's function as typed on the command line: its name as the program shows it
// ("Left click", "DPI up", "Volume up"; case, blanks and dashes do not count), a macro of the
// library ("macro:NAME" or "macro:ID"), a key stroke or combination ("key:Ctrl+Shift+A"),
// a DPI lock on a step of the current sensor ("dpi-lock:1600"), "default" for the button's or
// key's catalogue default, or a function code ("0x010000013") of a kind that needs no more.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "keys/KeyEntry.h"
#include "keys/NameSources.h"

namespace pexon {
class MacroList;
}

namespace pexon::cli {

enum class FunctionTarget { MouseButton, KeyboardKey };

struct FunctionChoice {
    bool bDefault = false;  // the button's or key's own default entry
    KeyEntry entry;         // the function's bytes when not bDefault
};

// The choice, or a message naming what was wrong with the text.
std::variant<FunctionChoice, std::string> ParseFunctionArg(std::string_view text, FunctionTarget target,
                                                           const FunctionNameSources& names, const MacroList& macros);

// The virtual-key code of a key named as the program names keys ("A", "F5", "Esc", "0x41");
// nothing for an unknown name.
std::optional<uint8_t> KeyCodeOfName(std::string_view name, const KeyTexts& texts);

}  // namespace pexon::cli
