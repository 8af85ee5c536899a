// The catalogue values the macro layer works with, read in this one place.
#pragma once

#include <cstdint>
#include <filesystem>

namespace pexon {

// The library folder: the per-user data folder followed by "Mac"; empty while there is no
// data folder.
std::filesystem::path MacroFolder();
// Sub-folders are groups only when the option MacroDir is set; otherwise the library is flat.
bool MacroDirEnabled();
// MacroHasMsKey: bit i allows the mouse action 0xF0 + i in a macro.
uint32_t MacroMouseKeyMask();
// hwParam limits.
int MacroSlotsSetting();
int MaxEventsSetting();
int MaxLoopSetting();

}  // namespace pexon
