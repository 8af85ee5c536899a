// One apply to the keyboard: on-board profiles, game-group colours, macro pages and key matrix,
// in the order and with the pauses the keyboard needs.
#pragma once

#include <cstdint>

#include "device/Drv816.h"
#include "device/HidDev.h"

namespace pexon {

struct KbApplyContext {
    CDrv816& drv;
    ApplySnapshot& snapshot;
    HWND progress;
    uint32_t progressMsg = 0;
    uint32_t flags = 0;
    bool resetPending = false;
};

// 1 on success, 0 when an exchange failed (and GoWithNoDev is not set).
int KbApply(KbApplyContext& ctx);

}  // namespace pexon
