#include "macro/MacroSettings.h"

#include "catalogue/GlobalVars.h"

namespace pexon {

std::filesystem::path MacroFolder() {
    // Without a data folder there is no library; a bare "Mac" would land wherever the
    // program was started.
    if (gVar.DataFolder.empty()) return {};
    // DataFolder ends with a separator or not; either way the library is the "Mac" inside it.
    return gVar.DataFolder / "Mac";
}

bool MacroDirEnabled() { return gVar.MacroDir != 0; }

uint32_t MacroMouseKeyMask() { return static_cast<uint32_t>(gVar.MacroHasMsKey); }

int MacroSlotsSetting() { return hwParam.nMacroSlots; }

int MaxEventsSetting() { return hwParam.nMaxEvents; }

int MaxLoopSetting() { return hwParam.nMaxLoop; }

}  // namespace pexon
