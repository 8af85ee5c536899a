#include <algorithm>
#include <iterator>

#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"

namespace pexon {
namespace {

// Rows of the button page's list.
constexpr int32_t kRowLeft = 45;
constexpr int32_t kRowRight = 224;
constexpr int32_t kRowHeight = 25;

}  // namespace

void LayoutMouseButtons() {
    MouseVars& ms = gVar.ms;
    const SensorCfg* s = gVar.pSensorCfg;
    if (!s) {
        // No current sensor: nothing to lay out, and no stale buttons of an earlier one.
        for (auto& mode : ms.keyTable) std::fill(std::begin(mode), std::end(mode), KeyEntry{});
        return;
    }
    for (int m = 0; m < kMouseKeyModes; ++m) {
        for (int i = 0; i < kMouseButtons; ++i) {
            KeyEntry& e = ms.keyTable[m][i];
            e = s->keyTable[m][i];
            const int32_t top = WrapAdd(s->listTop, int64_t(i) * (int64_t(s->listGap) + kRowHeight));
            e.rc = Rect{kRowLeft, top, kRowRight, WrapAdd(top, kRowHeight)};
        }
    }
    // A button keeps one matrix index in every key mode; a mode that moves it shows up as an
    // average of the three indexes that differs from mode 1's.
    for (int i = 0; i < kMouseButtons; ++i) {
        const int64_t a = ms.keyTable[0][i].nMatrixIndex;
        const int64_t b = ms.keyTable[1][i].nMatrixIndex;
        const int64_t c = ms.keyTable[2][i].nMatrixIndex;
        if ((a + b + c) / 3 != a) PlainBox(u"Warning", u"Matrix index repeat");
    }
}

}  // namespace pexon
