// The fixed key tables of the keyboard preview: which keys light together in the column and
// ring waves, the rain columns, the two trail paths and the frames spreading from the space bar.
// Keys are virtual-key codes (250 Fn, 253 keypad Enter, 193 and 194 the two extra keys).
#pragma once

#include "preview/KeyboardPreview.h"

#include <span>

namespace pexon {

// Column wave: 20 groups, left to right.
std::span<const KbKeyList> KbColumnGroups();
// Ring wave: 18 groups, from the arrow keys outwards.
std::span<const KbKeyList> KbRingGroups();
// Rain: 22 columns, each from top to bottom.
std::span<const KbKeyList> KbRainColumns();
// Trail: the 105-key path for the left direction (1) and for the other one.
KbKeyList KbTrailPath(int nDirection);
// Frames: 26 frames spreading out from the space bar.
std::span<const KbKeyList> KbFrames();

}  // namespace pexon
